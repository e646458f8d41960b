#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace Tamblewick {

// Switches a sign object off while its model is on screen and on while it is off screen.
class SeekerSignController : public engine::Component {
public:
    engine::Ref<engine::GameObject> _seekerSignObj;

    void Init(engine::GameObject* seekerSignObj);
    void OnBecameVisible() override;
    void OnBecameInvisible() override;
};

}  // namespace Tamblewick
