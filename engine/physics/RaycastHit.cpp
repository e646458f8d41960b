/*
 * Finds the objects behind a hit from its collider pointer alone: gameObject() asks transform(),
 * which asks rigidbody() first, so a null collider gives null from each of them.
 */
#include "engine/physics/RaycastHit.h"

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

Transform* RaycastHit::transform() const {
    if (Rigidbody* body = rigidbody()) return body->transform();
    return collider ? collider->transform() : nullptr;
}

GameObject* RaycastHit::gameObject() const {
    Transform* t = transform();
    return t ? t->gameObject() : nullptr;
}

}  // namespace engine
