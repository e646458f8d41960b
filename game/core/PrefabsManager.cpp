/*
 * Supplies the game with templates, materials and sprites, and makes scene copies of the
 * templates. Init fills the material lists and the part map, and SetPeopleEntity fills the skin
 * table; lookups by skin name, part name, skin id or random choice read those containers and find
 * nothing until they are filled. Effects come by two routes: CreateEffect copies a template picked
 * by EffectTemplate, while GetEffect takes a footprint from GameObjectPool. Absence is reported as
 * a null pointer, so callers must test what they get.
 */
#include "game/core/PrefabsManager.h"

#include "engine/content/Resources.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneSingleton.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "game/core/GameObjectPool.h"

namespace Tamblewick {

// Registers the scene-set references under the names a scene uses for them. The lists and maps
// filled by Init and SetPeopleEntity are left out, since code fills them at run time.
ENGINE_COMPONENT(PrefabsManager) {
    type.Field("scanPfb", &PrefabsManager::scanPfb)
        .Field("cagePfb", &PrefabsManager::cagePfb)
        .Field("peopleHideMaterial", &PrefabsManager::peopleHideMaterial)
        .Field("peoplePointPfb", &PrefabsManager::peoplePointPfb)
        .Field("caughtItemUIPfb", &PrefabsManager::caughtItemUIPfb)
        .Field("boxItemUIPfb", &PrefabsManager::boxItemUIPfb)
        .Field("roleItemUIPfb", &PrefabsManager::roleItemUIPfb)
        .Field("nameTextUIPfb", &PrefabsManager::nameTextUIPfb)
        .Field("peopleAtlas", &PrefabsManager::peopleAtlas)
        .Field("throughHaloPfb", &PrefabsManager::throughHaloPfb)
        .Field("GameBg", &PrefabsManager::GameBg)
        .Field("goldStar2EfPfb", &PrefabsManager::goldStar2EfPfb)
        .Field("goldBrickEfPfb", &PrefabsManager::goldBrickEfPfb)
        .Field("accEfPfb", &PrefabsManager::accEfPfb)
        .Field("accStarPfb", &PrefabsManager::accStarPfb)
        .Field("victoryEfPfb", &PrefabsManager::victoryEfPfb)
        .Field("throughEfPfb", &PrefabsManager::throughEfPfb)
        .Field("throughStarPfb", &PrefabsManager::throughStarPfb)
        .Field("accTrailingEfPfb", &PrefabsManager::accTrailingEfPfb)
        .Field("inStarPfb", &PrefabsManager::inStarPfb);
}

PrefabsManager* PrefabsManager::Instance() {
    using Singleton = engine::SceneSingleton<PrefabsManager>;
    // The lambda is the last resort. A manager made by it has had no references set from a scene,
    // so EffectTemplate gives null and CreateEffect shows nothing until someone assigns them.
    return Singleton::Instance([] { return Singleton::AddToNewObject("PrefabsManager"); });
}

// Paired with OnDestroy: registering here and unregistering there keeps the singleton from
// pointing at a destroyed manager.
void PrefabsManager::Awake() { engine::SceneSingleton<PrefabsManager>::Register(this); }

void PrefabsManager::OnDestroy() { engine::SceneSingleton<PrefabsManager>::Unregister(this); }

void PrefabsManager::Init() {
    peopleMaterials = engine::Resources::LoadAll<engine::Material>(peopleMaterialsPath);
    floorMaterials = engine::Resources::LoadAll<engine::Material>(floorMaterialsPath);
    wallMaterials = engine::Resources::LoadAll<engine::Material>(wallMaterialsPath);
    doorMaterials = engine::Resources::LoadAll<engine::Material>(doorMaterialsPath);
    // The assignments above replace their lists whole, but the part map is filled entry by entry,
    // so it is emptied first; a second Init then leaves no parts from the earlier one. The map key
    // is the prefab's own name, not its resource key.
    peopleParts.clear();
    for (const std::string& key : engine::Resources::ListKeys(PeoplePartPath, ".json"))
        if (engine::GameObject* part = engine::Resources::LoadPrefab(key)) peopleParts[part->name] = part;
}

// The vector takes the full list before the map is built, so the two can differ after a failure.
// With Ids 1, 2, 2, 3 the map keeps 1 and the first 2, the second 2 returns false, and 3 is found
// in the vector but not in the map.
bool PrefabsManager::SetPeopleEntity(std::vector<PeopleSkinCfg> peopleConfigEntities) {
    PeopleConfigEntities = std::move(peopleConfigEntities);
    PeopleSkinCfgs.clear();
    for (const PeopleSkinCfg& cfg : PeopleConfigEntities)
        if (!PeopleSkinCfgs.emplace(cfg.Id, cfg).second) return false;
    return true;
}

std::shared_ptr<engine::Material> PrefabsManager::GetRandomMaterial(MaterialType materialType) const {
    const std::vector<std::shared_ptr<engine::Material>>* family = nullptr;
    switch (materialType) {
        case MaterialType::People: family = &peopleMaterials; break;
        case MaterialType::Wall: family = &wallMaterials; break;
        case MaterialType::Floor: family = &floorMaterials; break;
        case MaterialType::Door: family = &doorMaterials; break;
        default:
            engine::Log::Error("GetRandomMaterial: argument out of range: materialType = " +
                               std::to_string(static_cast<int>(materialType)));
            return nullptr;
    }
    // Tested before the draw, because an empty family has no valid index. Range must exclude its
    // upper bound here: with 4 materials the index runs from 0 to 3.
    if (family->empty()) return nullptr;
    return (*family)[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(family->size())))];
}

std::shared_ptr<engine::Material> PrefabsManager::GetLevelBGMaterial(const std::string& name) const {
    return engine::Resources::Load<engine::Material>(std::string(LevelBGMaterialsPath) + name);
}

// The first match in list order wins. An unknown name draws anew on each call, so a caller that
// needs a stable look must keep the result. An empty people list gives null.
std::shared_ptr<engine::Material> PrefabsManager::GetPlayerPeopleMaterial(const std::string& skinName) const {
    for (const auto& m : peopleMaterials)
        if (m && m->name == skinName) return m;
    return GetRandomMaterial(MaterialType::People);
}

// Gives the template itself, not a copy; callers must instantiate it and leave the original
// unchanged.
engine::GameObject* PrefabsManager::EffectTemplate(EffectType effectType) const {
    switch (effectType) {
        case EffectType::GoldStar2: return goldStar2EfPfb.get();
        case EffectType::GoldBrickRoll: return goldBrickEfPfb.get();
        case EffectType::Acc: return accEfPfb.get();
        case EffectType::AccUseStar: return accStarPfb.get();
        case EffectType::Victory: return victoryEfPfb.get();
        case EffectType::Through: return throughEfPfb.get();
        case EffectType::ThroughUseStar: return throughStarPfb.get();
        case EffectType::AccTrailing: return accTrailingEfPfb.get();
        case EffectType::Cage: return cagePfb.get();
        case EffectType::InUseStar: return inStarPfb.get();
        case EffectType::GoldStar:   // shows nothing
        case EffectType::FootPrint:  // served by GetEffect from the pool
            return nullptr;
    }
    return nullptr;
}

engine::GameObject* PrefabsManager::CreateEffect(EffectType effectType, const engine::Vector3& pos, float destoryTime,
                                                 engine::Transform* parent) {
    engine::GameObject* original = EffectTemplate(effectType);
    if (!original) return nullptr;
    // Placed before its components wake, so they see where they are.
    engine::GameObject* go = engine::Instantiate(original, pos, original->transform()->localRotation());
    if (effectType == EffectType::Cage) {
        go->name = "Cage";
        for (const auto& c : go->components()) c->name = "Cage";
    }
    // Zero counts as a time too and schedules destruction with no delay; only a negative value
    // leaves the copy alive.
    if (destoryTime >= 0) engine::Destroy(go, destoryTime);
    if (parent) go->transform()->SetParent(parent, true);
    return go;
}

engine::GameObject* PrefabsManager::GetEffect(EffectType effectType, const engine::Vector3& pos, float destoryTime,
                                              engine::Transform* parent) {
    if (effectType != EffectType::FootPrint) return nullptr;
    engine::GameObject* go = GameObjectPool::Get(effectType);
    if (!go) return nullptr;
    if (destoryTime >= 0) engine::Destroy(go, destoryTime);
    if (parent) go->transform()->SetParent(parent, true);
    // Set after the parent, so pos holds as a world position wherever the parent stands. The
    // rotation is reset because a pooled object can still carry the one from its last use.
    go->transform()->SetPosition(pos);
    go->transform()->SetLocalRotation(engine::Quaternion::identity());
    return go;
}

engine::GameObject* PrefabsManager::CreateLevelFoundation(const std::string& foundation) {
    const std::string key = std::string(LevelFoundationPath) + foundation;
    engine::GameObject* original = engine::Resources::TryLoadPrefab(key);
    if (!original) {
        engine::Log::Error("场景底座：" + foundation + " 不存在");
        return nullptr;
    }
    return engine::Instantiate(original);
}

engine::GameObject* PrefabsManager::GetPeoplePartPfb(const std::string& partId) const {
    auto it = peopleParts.find(partId);
    return it == peopleParts.end() ? nullptr : it->second.get();
}

// Goes from id to table row to picture name, so it needs both SetPeopleEntity to have run and the
// atlas to be set.
std::shared_ptr<engine::Sprite> PrefabsManager::GetSkinSpriteBySkinId(int skinId) const {
    auto it = PeopleSkinCfgs.find(skinId);
    if (it == PeopleSkinCfgs.end() || !peopleAtlas) return nullptr;
    return peopleAtlas->GetSprite(it->second.Name);
}

// The cube is placed after it is instantiated, so its components wake at the template's placement,
// unlike those of CreateEffect's copies.
engine::GameObject* PrefabsManager::CreateTestCube(const engine::Vector3& pos, const engine::Vector3& scale) {
    engine::GameObject* original = engine::Resources::LoadPrefab("Cube");
    if (!original) return nullptr;
    engine::GameObject* go = engine::Instantiate(original);
    go->transform()->SetPosition(pos);
    go->transform()->SetLocalScale(scale);
    return go;
}

}  // namespace Tamblewick
