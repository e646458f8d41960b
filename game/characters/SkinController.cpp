/*
 * Changes a character's look in one call: the parts of the last skin are destroyed, the new record
 * is looked up by id in PrefabsManager, then the body is repainted and new parts are hung on the
 * attachment points. Awake must run first, because it finds the mesh that the repaint starts from.
 * The list of spawned parts is what lets each call undo the one before it.
 */
#include "game/characters/SkinController.h"
#include <algorithm>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/core/GameEnums.h"
#include "game/core/PrefabsManager.h"

namespace Tamblewick {

void SkinController::Awake() {
    _transform = transform();
    skinnedMesh = gameObject()->GetComponentInChildren<engine::SkinnedMeshRenderer>(true);
    _partGOList.clear();
}

void SkinController::UpdateSkin(int skinId) {
    for (const auto& part : _partGOList)
        if (engine::GameObject* go = part.get()) engine::Destroy(go);
    _partGOList.clear();

    PrefabsManager* pm = PrefabsManager::Instance();
    auto it = pm->PeopleSkinCfgs.find(skinId);
    // An unknown id leaves the character with no parts, since the old ones are gone by now, and
    // with its present body material.
    if (it == pm->PeopleSkinCfgs.end()) {
        engine::Log::Error("皮肤不存在：" + std::to_string(skinId));
        return;
    }
    const PeopleSkinCfg& cfg = it->second;

    if (!cfg.Name.empty())
        if (engine::SkinnedMeshRenderer* mesh = skinnedMesh.get()) {
            // The model is built of several skinned pieces sharing the body material: all of them change.
            const std::shared_ptr<engine::Material> old = mesh->material();
            const std::shared_ptr<engine::Material> next = pm->GetPlayerPeopleMaterial(cfg.Name);
            // `old` was taken before this loop because the loop changes the material of `mesh`
            // itself; when `old` is null, only `mesh` is repainted.
            for (engine::SkinnedMeshRenderer* r :
                 gameObject()->GetComponentsInChildren<engine::SkinnedMeshRenderer>(true))
                if (r == mesh || (old && r->material() == old)) r->SetMaterial(next);
        }

    // Names and slots are read in pairs, so the shorter list decides: 3 names with 2 slots give 2
    // parts.
    const size_t count = std::min(cfg.PartModelNames.size(), cfg.Parts.size());
    for (size_t i = 0; i < count; ++i) {
        engine::GameObject* pfb = pm->GetPeoplePartPfb(cfg.PartModelNames[i]);
        if (!pfb) continue;
        engine::Transform* point = nullptr;
        switch (static_cast<EnumBody>(cfg.Parts[i])) {
            case EnumBody::Head: point = HeadTrans.get(); break;
            case EnumBody::Neck: point = NeckTrans.get(); break;
            case EnumBody::Trunk: point = TrunkTrans.get(); break;
            default: break;
        }
        // A slot number without a case, or an attachment point left unset, skips this part and
        // goes on with the next.
        if (!point) continue;
        engine::GameObject* part = engine::Instantiate(pfb, point);
        part->transform()->SetLocalPosition({0, 0, 0});
        _partGOList.emplace_back(part);
    }
}

ENGINE_COMPONENT(SkinController) {
    type.Field("HeadTrans", &SkinController::HeadTrans)
        .Field("NeckTrans", &SkinController::NeckTrans)
        .Field("TrunkTrans", &SkinController::TrunkTrans);
}

}  // namespace Tamblewick
