#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Collider;
class HingeJoint;
}  // namespace engine

namespace Tamblewick {

// A door on a hinge: characters push it open; wide open it stops colliding until it has swung nearly shut,
// and a hider bumping into it is heard by the computer seekers.
class DoorController : public engine::Component {
public:
    void Awake() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    int randomId = 0;     // 0..9999, identity in door events
    bool isBack = false;  // opened to 90 degrees or more and not yet back under 10
    engine::HingeJoint* hingeJoint() const { return hingeJoint_.get(); }

private:
    engine::Ref<engine::HingeJoint> hingeJoint_;
    engine::Ref<engine::Collider> collider_;
};

}  // namespace Tamblewick
