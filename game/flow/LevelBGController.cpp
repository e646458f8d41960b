/*
 * Collects the renderers below the background in Awake for Init to re-skin, and hands out level
 * places through a cursor that persists between calls.
 */
#include "game/flow/LevelBGController.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace Tamblewick {

void LevelBGController::Awake() {
    renderers_.clear();
    for (engine::MeshRenderer* r : gameObject()->GetComponentsInChildren<engine::MeshRenderer>(true))
        renderers_.push_back(r);
}

void LevelBGController::Init(const std::shared_ptr<engine::Material>& bgMaterial) {
    if (!bgMaterial) return;
    // The list is filled by Awake, so calling Init earlier changes nothing.
    for (auto& r : renderers_)
        if (engine::MeshRenderer* mr = r.get()) mr->SetMaterial(bgMaterial);
}

engine::Vector3 LevelBGController::GetPointPosition() {
    if (InitPoint.empty()) return transform()->position();
    // The wrap happens on entry: with 3 places index_ may rest at 3, and the next call goes back
    // to place 0.
    if (index_ >= static_cast<int>(InitPoint.size())) index_ = 0;
    engine::Transform* t = InitPoint[index_++].get();
    // An empty reference still uses up its turn.
    return t ? t->position() : transform()->position();
}

ENGINE_COMPONENT(LevelBGController) { type.Field("InitPoint", &LevelBGController::InitPoint); }

}  // namespace Tamblewick
