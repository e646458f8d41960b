#pragma once
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "game/core/GameEnums.h"
#include "game/core/PeopleSkinCfg.h"

namespace engine {
class Material;
class Sprite;
class SpriteAtlas;
class Transform;
}  // namespace engine

namespace Tamblewick {

// The one place that knows where the game's assets live: material families and body-part models loaded
// once at start-up, templates and pictures set in the scene, the skin table, and visual effects on request.
// Keys are a folder key ending in "/" followed by an asset name.
class PrefabsManager : public engine::Component {
public:
    static constexpr const char* ConfigPath = "Tamblewick/Config/";
    static constexpr const char* peopleMaterialsPath = "Tamblewick/Materials/people/";
    static constexpr const char* floorMaterialsPath = "Tamblewick/Materials/build/floor/";
    static constexpr const char* wallMaterialsPath = "Tamblewick/Materials/build/wall/";
    static constexpr const char* doorMaterialsPath = "Tamblewick/Materials/build/door/";
    static constexpr const char* LevelBGMaterialsPath = "Tamblewick/Materials/LevelBG/";
    static constexpr const char* LevelPath = "Tamblewick/Prefabs/Level/";
    static constexpr const char* PeoplePartPath = "Tamblewick/Prefabs/PeopleBodyPart/";
    static constexpr const char* LevelFoundationPath = "Tamblewick/Prefabs/LevelBG/Foundation/";
    static constexpr const char* EffectPath = "Tamblewick/Prefabs/Effect/";

    // --- scene-set references (templates as {"prefab": "key"}, materials and atlases by key)
    engine::Ref<engine::GameObject> scanPfb;               // vision object every seeker carries
    engine::Ref<engine::GameObject> cagePfb;               // cage around a caught hider
    std::shared_ptr<engine::Material> peopleHideMaterial;  // an invisible character
    engine::Ref<engine::GameObject> peoplePointPfb;        // dot for one character in the in-game count
    engine::Ref<engine::GameObject> caughtItemUIPfb;       // entry of the seeker's result list
    engine::Ref<engine::GameObject> boxItemUIPfb;          // key chest box
    engine::Ref<engine::GameObject> roleItemUIPfb;         // skin shop entry
    engine::Ref<engine::GameObject> nameTextUIPfb;         // name label over a character
    std::shared_ptr<engine::SpriteAtlas> peopleAtlas;      // one picture per skin Name
    engine::Ref<engine::GameObject> throughHaloPfb;        // halo of the walk-through-walls power-up
    engine::Ref<engine::GameObject> GameBg;                // scenery around the levels
    engine::Ref<engine::GameObject> goldStar2EfPfb;        // sparkle of a vanishing coin
    engine::Ref<engine::GameObject> goldBrickEfPfb;        // rolling gold brick
    engine::Ref<engine::GameObject> accEfPfb;              // speed-up item
    engine::Ref<engine::GameObject> accStarPfb;            // speed-up taken
    engine::Ref<engine::GameObject> victoryEfPfb;          // victory streamers
    engine::Ref<engine::GameObject> throughEfPfb;          // walk-through-walls item
    engine::Ref<engine::GameObject> throughStarPfb;        // walk-through-walls taken
    engine::Ref<engine::GameObject> accTrailingEfPfb;      // speed-up trail
    engine::Ref<engine::GameObject> inStarPfb;             // invisibility taken

    // --- loaded by Init
    std::vector<std::shared_ptr<engine::Material>> peopleMaterials;
    std::vector<std::shared_ptr<engine::Material>> floorMaterials;
    std::vector<std::shared_ptr<engine::Material>> wallMaterials;
    std::vector<std::shared_ptr<engine::Material>> doorMaterials;
    std::unordered_map<std::string, engine::Ref<engine::GameObject>> peopleParts;  // part name -> model

    // --- the skin table (SetPeopleEntity)
    std::vector<PeopleSkinCfg> PeopleConfigEntities;  // file order
    std::map<int, PeopleSkinCfg> PeopleSkinCfgs;      // by Id

    // The registered catalogue, else one found in the scene, else a new one on a new object (SceneSingleton).
    static PrefabsManager* Instance();
    void Awake() override;
    void OnDestroy() override;

    // Loads the four material families and every part model (names are unique).
    void Init();
    // Keeps the skin list and builds the map by Id; a repeated Id stops the map there (false).
    bool SetPeopleEntity(std::vector<PeopleSkinCfg> peopleConfigEntities);

    // A material of the family chosen uniformly at random; People, Wall, Floor and Door only (anything
    // else is a programming error: an error line naming "materialType" and none).
    std::shared_ptr<engine::Material> GetRandomMaterial(MaterialType materialType) const;
    // "Tamblewick/Materials/LevelBG/" + name, or none.
    std::shared_ptr<engine::Material> GetLevelBGMaterial(const std::string& name) const;
    // The people material of that name, else a random people material.
    std::shared_ptr<engine::Material> GetPlayerPeopleMaterial(const std::string& skinName) const;

    // A new copy of the type's template at world position pos, destroyed after destoryTime seconds when
    // that is 0 or more (-1 keeps it), attached to parent keeping its world position. None for GoldStar,
    // FootPrint and any type whose template is not set. A cage copy is named "Cage".
    engine::GameObject* CreateEffect(EffectType effectType, const engine::Vector3& pos, float destoryTime,
                                     engine::Transform* parent = nullptr);
    // FootPrint only, from the pool: timer when destoryTime >= 0, then the parent, then the world position,
    // then its rotation relative to the parent reset. None for every other type.
    engine::GameObject* GetEffect(EffectType effectType, const engine::Vector3& pos, float destoryTime,
                                  engine::Transform* parent = nullptr);
    // A new copy of "Tamblewick/Prefabs/LevelBG/Foundation/" + foundation, or none with the error line
    // "场景底座：<name> 不存在".
    engine::GameObject* CreateLevelFoundation(const std::string& foundation);

    // The part model loaded under that name; null for a name that was not loaded.
    engine::GameObject* GetPeoplePartPfb(const std::string& partId) const;
    // The atlas picture named by the skin's Name; null for an unknown id or a missing picture.
    std::shared_ptr<engine::Sprite> GetSkinSpriteBySkinId(int skinId) const;
    // Debug aid: a copy of the resource "Cube" at pos with the given scale.
    engine::GameObject* CreateTestCube(const engine::Vector3& pos, const engine::Vector3& scale);

private:
    engine::GameObject* EffectTemplate(EffectType effectType) const;
};

}  // namespace Tamblewick
