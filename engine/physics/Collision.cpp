/*
 * Resolves the other side of a collision, body first and collider second; gameObject builds on
 * transform, so the two agree and are both null when neither side is set.
 */
#include "engine/physics/Collision.h"

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Transform* Collision::transform() const {
    if (rigidbody_) return rigidbody_->transform();
    return collider ? collider->transform() : nullptr;
}

GameObject* Collision::gameObject() const {
    Transform* t = transform();
    return t ? t->gameObject() : nullptr;
}

}  // namespace engine
