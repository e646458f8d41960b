#pragma once
#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/BulletPtr.h"

namespace engine {

enum class ForceMode {
    Force,           // mass × distance / s², applied over the next step
    Acceleration,    // distance / s², applied over the next step whatever the mass
    Impulse,         // mass × distance / s, at once
    VelocityChange,  // distance / s, at once whatever the mass
};

// A body that physics moves. Its colliders are those on its object and its descendants (down to the next
// body). The body's frame is its transform's position and rotation (no scale); the centre of mass sits at the
// transform's origin.
//
// Dynamic bodies (the default) are moved by gravity, forces and contacts, and write their pose back to
// their transform after each physics step. Kinematic bodies move only where they are put (MovePosition /
// MoveRotation, or their transform) and push dynamic bodies out of their way.
//
// Editor fields may also be written at run time: the world notices at its next step. The setters apply
// at once.
class Rigidbody : public Component {
public:
    // --- editor fields
    float mass = 1.0f;            // [Units: kg] [Limit: > 0]
    bool useGravity = true;       // Physics::gravity() accelerates it
    bool isKinematic = false;     // moved only by code; infinite mass to contacts
    bool freezeRotation = false;  // contacts and forces never turn it (characters)
    float drag = 0.0f;            // linear damping: speed lost per second is about drag × speed [Limit: >= 0]
    float angularDrag = 0.05f;    // the same for turning [Limit: >= 0]

    ~Rigidbody() override;

    void SetMass(float kg);
    void SetUseGravity(bool on);
    void SetIsKinematic(bool on);
    void SetFreezeRotation(bool on);
    void SetDrag(float d);
    void SetAngularDrag(float d);

    // [Units: world/s]
    Vector3 velocity() const;
    void SetVelocity(const Vector3& v);
    // [Units: radians/s, about the world axes]
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& w);

    // The body's pose: its transform's when that moved since the last sync (the body goes there next), else
    // the pose in physics (equal to the transform's after each step).
    Vector3 position() const;
    Quaternion rotation() const;

    // Moves the body to `position` during the next physics step, as a motion: it stops at anything solid in
    // the way and pushes dynamic bodies. A dynamic body gets, for that step only, the velocity that reaches
    // the target in one step (its own velocity is restored afterwards); a kinematic body is driven to the
    // target. The last call before a step wins.
    void MovePosition(const Vector3& position);
    // Turns the body to `rotation` at the next step (kinematic: as a motion that carries touching bodies;
    // dynamic: set directly, since frozen or contact-driven rotation has no useful motion form).
    void MoveRotation(const Quaternion& rotation);
    // Ignored by kinematic bodies.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    // [Units: mass × world² / s² (Force), world-axis torque]
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);

    // Whether the body is in the physics world now (enabled on an active object).
    bool inWorld() const { return worldIndex_ >= 0; }
    // A body at rest for a while sleeps until something moves, pushes, turns or re-filters it.
    bool IsSleeping() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnLayerChanged() override;

private:
    friend class PhysicsWorld;
    friend class ContactTracker;

    // ---- world state, owned and kept by PhysicsWorld while the body is in the world
    BulletPtr<btRigidBody> body_;
    BulletPtr<btCompoundShape> compound_;
    int worldIndex_ = -1;
    int colliderCount_ = 0;  // solid colliders in the compound
    unsigned syncedVersion_ = 0;
    // Settings last given to Bullet, to notice fields written directly.
    float appliedMass_ = 0;
    bool appliedGravity_ = true, appliedKinematic_ = false, appliedFreeze_ = false;
    float appliedDrag_ = -1, appliedAngularDrag_ = -1;
    Vector3 inertiaPerKg_{1.0f / 6, 1.0f / 6, 1.0f / 6};  // a unit cube's until colliders say otherwise
    // Pending motions of the next step.
    bool hasMoveTarget_ = false, hasRotationTarget_ = false;
    Vector3 moveTarget_;
    Quaternion rotationTarget_;
    Vector3 velocityBeforeMove_;
    // Velocities given before the body entered the world.
    Vector3 pendingVelocity_, pendingAngularVelocity_;
};

}  // namespace engine
