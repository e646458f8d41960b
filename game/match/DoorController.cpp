/*
 * Compares the hinge angle with two limits to switch the door's collider, and on contact with a
 * hider sends a door event that carries randomId and the door's position.
 */
#include "game/match/DoorController.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/HingeJoint.h"
#include "game/characters/RoleController.h"
#include "game/core/EventUtil.h"

namespace Tamblewick {

void DoorController::Awake() {
    randomId = engine::Random::Range(0, 10000);
    hingeJoint_ = GetComponent<engine::HingeJoint>();
    collider_ = GetComponent<engine::Collider>();
}

void DoorController::Update() {
    engine::HingeJoint* hinge = hingeJoint_.get();
    engine::Collider* col = collider_.get();
    if (!hinge || !col) return;
    float angle = std::fabs(hinge->angle());
    // The sign was dropped above so that both swing directions count. Between 10 and 90 nothing
    // changes: a door that reached 95 stays passable at 50 and is solid again at 8, while one
    // pushed only to 80 keeps colliding throughout.
    if (angle >= 90.0f) {
        col->SetEnabled(false);
        isBack = true;
    } else if (isBack && angle < 10.0f) {
        col->SetEnabled(true);
        isBack = false;
    }
}

void DoorController::OnCollisionEnter(const engine::Collision& collision) {
    engine::GameObject* other = collision.gameObject();
    RoleController* role = other ? other->GetComponent<RoleController>() : nullptr;
    if (!role || role->RolePlayType() != RolePlayType::People) return;
    EventUtil::SendMessage(GameEventType::ItemEvent,
                           EventArg(ItemEventStruct(randomId, ItemEventType::Door, transform()->position())));
}

ENGINE_COMPONENT(DoorController) {}

}  // namespace Tamblewick
