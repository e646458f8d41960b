/*
 * Enters the joint in the physics world's list while enabled and reads its motion from the Bullet
 * constraint, which enabling alone does not create, so both readings are 0 until a step has made
 * it.
 */
#include "engine/physics/HingeJoint.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

ENGINE_COMPONENT(HingeJoint) {
    type.Field("connectedBody", &HingeJoint::connectedBody)
        .Field("anchor", &HingeJoint::anchor)
        .Field("axis", &HingeJoint::axis)
        .Field("useLimits", &HingeJoint::useLimits)
        .Field("minLimit", &HingeJoint::minLimit)
        .Field("maxLimit", &HingeJoint::maxLimit)
        .Field("useSpring", &HingeJoint::useSpring)
        .Field("spring", &HingeJoint::spring)
        .Field("damper", &HingeJoint::damper)
        .Field("targetPosition", &HingeJoint::targetPosition);
}

// The index is -1 for a joint never enabled or already dropped by the world's own destructor, so
// nothing is removed then. Find, unlike Get, can return null during shutdown.
HingeJoint::~HingeJoint() {
    if (worldIndex_ >= 0)
        if (PhysicsWorld* w = PhysicsWorld::Find()) w->RemoveJoint(this);
}

void HingeJoint::OnEnable() { PhysicsWorld::Get().AddJoint(this); }

void HingeJoint::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->RemoveJoint(this);
}

float HingeJoint::angle() const { return constraint_ ? constraint_->getHingeAngle() * Mathf::Rad2Deg : 0.0f; }

float HingeJoint::velocity() const {
    if (!constraint_) return 0.0f;
    const btRigidBody& a = constraint_->getRigidBodyA();
    const btRigidBody& b = constraint_->getRigidBodyB();
    // Column 2 of the frame is Bullet's hinge axis, turned into world space by body A. The spring
    // damping in ApplyMotions measures speed the same way, so signs must agree: A at 1 rad/s and B
    // at 0.25 give about 43 degrees/s.
    btVector3 axisWorld = a.getWorldTransform().getBasis() * constraint_->getAFrame().getBasis().getColumn(2);
    return (a.getAngularVelocity() - b.getAngularVelocity()).dot(axisWorld) * Mathf::Rad2Deg;
}

}  // namespace engine
