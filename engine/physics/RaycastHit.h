#pragma once
#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// One hit of a ray query. Valid until the hit collider leaves the world (read it in the same call or frame).
struct RaycastHit {
    Vector3 point;                 // world point where the ray meets the surface
    Vector3 normal;                // world surface normal at `point`, unit length, facing the ray's origin side
    float distance = 0.0f;         // from the ray's origin to `point` [Units: world]
    Collider* collider = nullptr;  // the collider hit; null for "no hit"

    // The hit collider's body, or null for a static collider.
    Rigidbody* rigidbody() const;
    // As Unity: the body's transform when the collider belongs to a body, else the collider's own transform.
    Transform* transform() const;
    GameObject* gameObject() const;
};

}  // namespace engine
