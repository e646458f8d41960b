// Hinge joints of PhysicsWorld: made at the first step after both bodies are in the world.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

// ---- joints --------------------------------------------------------------------------------------------

void PhysicsWorld::AddJoint(HingeJoint* j) {
    if (j->worldIndex_ >= 0) return;
    j->worldIndex_ = static_cast<int>(joints_.size());
    joints_.push_back(j);
    j->reportedNoBody_ = false;
}

void PhysicsWorld::RemoveJoint(HingeJoint* j) {
    if (j->worldIndex_ < 0) return;
    BreakJoint(j);
    SwapRemove(joints_, j);
}

void PhysicsWorld::MakeJoint(HingeJoint* j) {
    Rigidbody* a = j->GetComponent<Rigidbody>();
    if (!a) {
        if (!j->reportedNoBody_)
            Log::Error("HingeJoint on \"" + j->gameObject()->name + "\" needs a Rigidbody on the same object");
        j->reportedNoBody_ = true;
        return;
    }
    Rigidbody* other = j->connectedBody.get();
    if (!a->inWorld() || (other && !other->inWorld())) return;  // made once both are in the world
    if (other == a) {
        if (!j->reportedNoBody_)
            Log::Error("HingeJoint on \"" + j->gameObject()->name + "\" is connected to its own body");
        j->reportedNoBody_ = true;
        return;
    }
    const Transform* t = j->transform();
    const btTransform bodyA = a->body_->getCenterOfMassTransform();
    Vector3 axisWorld = t->TransformDirection(j->axis).normalized();
    if (axisWorld.sqrMagnitude() == 0.0f) axisWorld = t->up();
    // The hinge frame in A: z along the axis, origin at the anchor; x, y complete a right-handed basis.
    const btVector3 z = bodyA.getBasis().transpose() * ToBullet(axisWorld);
    btVector3 x, y;
    btPlaneSpace1(z, x, y);
    y = z.cross(x);
    btTransform frameA;
    frameA.setBasis(btMatrix3x3(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z()));
    frameA.setOrigin(bodyA.inverse() * ToBullet(t->TransformPoint(j->anchor)));
    // B's frame is where A's frame stands now, so the joint starts at angle 0. Bullet's one-body constructor
    // would keep A's local basis for the world side, which is wrong for a body that is already turned.
    btRigidBody& rbB = other ? *other->body_ : btTypedConstraint::getFixedBody();
    const btTransform frameB = rbB.getCenterOfMassTransform().inverse() * bodyA * frameA;
    j->constraint_.reset(new btHingeConstraint(*a->body_, rbB, frameA, frameB, /*useReferenceFrameA=*/false));
    j->madeWith_ = a;
    j->madeConnected_ = other;
    j->appliedUseLimits_ = !j->useLimits;  // forces the limits below
    world_->addConstraint(j->constraint_.get(), /*disableCollisionsBetweenLinkedBodies=*/true);
    a->body_->activate(true);
    if (!rbB.isStaticOrKinematicObject()) rbB.activate(true);
}

void PhysicsWorld::BreakJoint(HingeJoint* j) {
    if (!j->constraint_) return;
    // Freed from the joint, a sleeping side must feel gravity and contacts again.
    for (btRigidBody* side : {&j->constraint_->getRigidBodyA(), &j->constraint_->getRigidBodyB()})
        if (!side->isStaticOrKinematicObject()) side->activate(true);
    world_->removeConstraint(j->constraint_.get());
    j->constraint_.reset();
    j->madeWith_ = j->madeConnected_ = nullptr;
}

void PhysicsWorld::BreakJointsOf(Rigidbody* b) {
    for (HingeJoint* j : joints_)
        if (j->constraint_ && (j->madeWith_ == b || j->madeConnected_ == b)) BreakJoint(j);
}

void PhysicsWorld::PrepareJoints() {
    for (HingeJoint* j : joints_) {
        if (j->constraint_ && j->connectedBody.get() != j->madeConnected_) BreakJoint(j);
        if (!j->constraint_) MakeJoint(j);
        if (!j->constraint_) continue;
        if (j->useLimits != j->appliedUseLimits_ || j->minLimit != j->appliedMin_ || j->maxLimit != j->appliedMax_) {
            if (j->useLimits) {
                const float lo = std::clamp(j->minLimit, -180.0f, 180.0f) * Mathf::Deg2Rad;
                const float hi = std::clamp(j->maxLimit, -180.0f, 180.0f) * Mathf::Deg2Rad;
                j->constraint_->setLimit(std::min(lo, hi), std::max(lo, hi));
            } else {
                j->constraint_->setLimit(1.0f, -1.0f);  // lower above upper: free
            }
            j->appliedUseLimits_ = j->useLimits;
            j->appliedMin_ = j->minLimit;
            j->appliedMax_ = j->maxLimit;
        }
    }
}

}  // namespace engine
