#pragma once
#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// One point of a contact, as seen by the receiving side.
struct ContactPoint {
    Vector3 point;            // world
    Vector3 normal;           // world, unit, pointing from the other collider towards this one
    float separation = 0.0f;  // distance between the surfaces; negative while they overlap [Units: world]
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// What OnCollisionEnter / OnCollisionExit receive: the other side of the contact. Only valid during the call.
struct Collision {
    static constexpr int kMaxContacts = 4;  // a Bullet manifold holds at most four points

    Collider* collider = nullptr;  // the other collider
    // The other body's velocity minus this side's (zero for static colliders) when the event was found.
    Vector3 relativeVelocity;
    // Contact points at the start of the contact; none on exit.
    int contactCount = 0;
    ContactPoint contacts[kMaxContacts];

    const ContactPoint& GetContact(int index) const { return contacts[index]; }
    // The body the other collider belonged to when the contact was found, or null when it is static.
    Rigidbody* rigidbody() const { return rigidbody_; }
    // As Unity: the other body's object and transform when it has a body, else the other collider's.
    GameObject* gameObject() const;
    Transform* transform() const;

private:
    friend class ContactTracker;
    Rigidbody* rigidbody_ = nullptr;
};

}  // namespace engine
