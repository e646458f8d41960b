/*
 * Links a component's settings and motion to a Bullet body, joining the physics world on enable
 * and leaving it on disable. Setters write their field first and then notify the world, if the
 * body is in it. While there is no Bullet body, velocities are kept in pending fields, whereas
 * forces and torques are dropped. Poses are read from the transform or from Bullet, whichever is
 * current.
 */
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

ENGINE_COMPONENT(Rigidbody) {
    type.Field("mass", &Rigidbody::mass)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("freezeRotation", &Rigidbody::freezeRotation)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag);
}

Rigidbody::~Rigidbody() {
    // Find() is checked for null, so destruction can proceed when there is no world left to remove
    // the body from.
    if (inWorld())
        if (PhysicsWorld* w = PhysicsWorld::Find()) w->RemoveBody(this);
}

void Rigidbody::OnEnable() { PhysicsWorld::Get().AddBody(this); }

void Rigidbody::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->RemoveBody(this);
}

void Rigidbody::OnLayerChanged() {
    if (inWorld()) PhysicsWorld::Get().BodyLayerChanged(this);
}

namespace {
void Changed(Rigidbody* b) {
    if (b->inWorld()) PhysicsWorld::Get().BodySettingsChanged(b);
}
}  // namespace

void Rigidbody::SetMass(float kg) {
    mass = kg;
    Changed(this);
}
void Rigidbody::SetUseGravity(bool on) {
    useGravity = on;
    Changed(this);
}
void Rigidbody::SetIsKinematic(bool on) {
    isKinematic = on;
    Changed(this);
}
void Rigidbody::SetFreezeRotation(bool on) {
    freezeRotation = on;
    Changed(this);
}
void Rigidbody::SetDrag(float d) {
    drag = d;
    Changed(this);
}
void Rigidbody::SetAngularDrag(float d) {
    angularDrag = d;
    Changed(this);
}

Vector3 Rigidbody::velocity() const { return body_ ? ToVector3(body_->getLinearVelocity()) : pendingVelocity_; }

void Rigidbody::SetVelocity(const Vector3& v) {
    if (body_) {
        // Bullet does not move a sleeping body, so it is woken before the new velocity is set.
        body_->activate(true);
        body_->setLinearVelocity(ToBullet(v));
    } else pendingVelocity_ = v;
}

Vector3 Rigidbody::angularVelocity() const {
    return body_ ? ToVector3(body_->getAngularVelocity()) : pendingAngularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    if (body_) {
        body_->activate(true);
        // The angular factor scales each axis, so an axis with factor 0 gets no spin. The pending
        // value below is stored unscaled.
        body_->setAngularVelocity(ToBullet(w) * body_->getAngularFactor());
    } else pendingAngularVelocity_ = w;
}

// A body that Bullet has only marked as wanting deactivation still counts as awake, as does one
// with no Bullet body.
bool Rigidbody::IsSleeping() const { return body_ && body_->getActivationState() == ISLAND_SLEEPING; }

// A transform moved since the last sync is where the body will be teleported: it is the truth until then.
Vector3 Rigidbody::position() const {
    if (!body_ || transform()->version() != syncedVersion_) return transform()->position();
    return ToVector3(body_->getWorldTransform().getOrigin());
}

Quaternion Rigidbody::rotation() const {
    if (!body_ || transform()->version() != syncedVersion_) return transform()->rotation();
    return ToQuaternion(body_->getWorldTransform().getRotation());
}

void Rigidbody::MovePosition(const Vector3& p) {
    // Only records the target, leaving the current pose unchanged; a second call before it is used
    // replaces the first.
    hasMoveTarget_ = true;
    moveTarget_ = p;
}

void Rigidbody::MoveRotation(const Quaternion& q) {
    hasRotationTarget_ = true;
    rotationTarget_ = Quaternion::Normalize(q);
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    // Tests the applied kinematic state, not the public isKinematic field, which can be written
    // without going through the setter.
    if (!body_ || appliedKinematic_) return;
    body_->activate(true);
    const btVector3 f = ToBullet(force);
    switch (mode) {
        case ForceMode::Force: body_->applyCentralForce(f); break;
        // Bullet divides force by mass, so multiplying first cancels it: acceleration 3 on mass 2
        // applies force 6, which gives 3 again.
        case ForceMode::Acceleration: body_->applyCentralForce(f * appliedMass_); break;
        case ForceMode::Impulse: body_->applyCentralImpulse(f); break;
        case ForceMode::VelocityChange: body_->setLinearVelocity(body_->getLinearVelocity() + f); break;
    }
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (!body_ || appliedKinematic_) return;
    body_->activate(true);
    const btVector3 t = ToBullet(torque);
    switch (mode) {
        case ForceMode::Force: body_->applyTorque(t); break;
        case ForceMode::Impulse: body_->applyTorqueImpulse(t); break;
        // Mass-independent forms change the turning speed directly (over one step for Acceleration).
        case ForceMode::Acceleration:
            // Scaled by the fixed step, so a value of 5 with a step of 0.02 adds 0.1 to the
            // turning speed per call.
            body_->setAngularVelocity(body_->getAngularVelocity() +
                                      t * body_->getAngularFactor() * Engine::Get().config().fixedDeltaTime);
            break;
        case ForceMode::VelocityChange:
            // Bullet's torque calls apply the angular factor themselves, but setAngularVelocity
            // does not; without it here, a frozen axis would start to turn.
            body_->setAngularVelocity(body_->getAngularVelocity() + t * body_->getAngularFactor());
            break;
    }
}

}  // namespace engine
