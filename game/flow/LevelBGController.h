#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {
class Material;
class MeshRenderer;
class Transform;
}  // namespace engine

namespace Tamblewick {

// The scenery around the levels: hands out the places where levels are put and wears the theme's material.
class LevelBGController : public engine::Component {
public:
    std::vector<engine::Ref<engine::Transform>> InitPoint;  // places for levels, set in the scene

    void Awake() override;
    // Every renderer below the background gets the material.
    void Init(const std::shared_ptr<engine::Material>& bgMaterial);
    // The next place, cycling through InitPoint in order.
    engine::Vector3 GetPointPosition();

    int index() const { return index_; }
    const std::vector<engine::Ref<engine::MeshRenderer>>& renderers() const { return renderers_; }

private:
    std::vector<engine::Ref<engine::MeshRenderer>> renderers_;
    int index_ = 0;
};

}  // namespace Tamblewick
