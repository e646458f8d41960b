#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/vision/IHideable.h"

namespace engine {
class MeshRenderer;
}

namespace Tamblewick {

// Hides its object's mesh renderer from creation on; OnFOVEnter shows it again.
class Hideable : public engine::Component, public IHideable {
public:
    void Awake() override;
    void OnFOVEnter() override;
    void OnFOVLeave() override;

private:
    engine::MeshRenderer* Render();
    engine::Ref<engine::MeshRenderer> render;
};

}  // namespace Tamblewick
