#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class SkinnedMeshRenderer;
class Transform;
}  // namespace engine

namespace Tamblewick {

// Dresses a character in a skin: the body material the skin names and its extra parts (hats, glasses, ...)
// on the head, neck or trunk.
class SkinController : public engine::Component {
public:
    // --- editor fields: attachment points of the parts
    engine::Ref<engine::Transform> HeadTrans;
    engine::Ref<engine::Transform> NeckTrans;
    engine::Ref<engine::Transform> TrunkTrans;

    void Awake() override;
    // Replaces the parts of the previous skin and, when the skin names one, the body material.
    void UpdateSkin(int skinId);

    const std::vector<engine::Ref<engine::GameObject>>& PartObjects() const { return _partGOList; }

private:
    engine::Ref<engine::Transform> _transform;
    engine::Ref<engine::SkinnedMeshRenderer> skinnedMesh;
    std::vector<engine::Ref<engine::GameObject>> _partGOList;
};

}  // namespace Tamblewick
