// Rigid bodies of PhysicsWorld: their Bullet body, compound shape, settings and broadphase filter.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

// Unity (PhysX) drag multiplies the velocity by 1 / (1 + drag·dt) each step; Bullet's damping d multiplies it
// by (1 - d)^dt. Matching them at the fixed step keeps tuned values meaning the same.
float BulletDamping(float drag, float dt) {
    if (!(drag > 0) || !(dt > 0)) return 0.0f;
    const float perStep = 1.0f / (1.0f + drag * dt);
    return std::clamp(1.0f - std::pow(perStep, 1.0f / dt), 0.0f, 1.0f);
}

float FixedDeltaTime() {
    Engine* e = Engine::Current();
    return e ? e->config().fixedDeltaTime : 0.02f;
}

}  // namespace

// ---- bodies --------------------------------------------------------------------------------------------

void PhysicsWorld::AddBody(Rigidbody* b) {
    if (b->inWorld()) return;
    b->compound_.reset(new btCompoundShape(/*enableDynamicAabbTree=*/false));
    btRigidBody::btRigidBodyConstructionInfo info(b->mass, nullptr, b->compound_.get());
    info.m_friction = kFriction;
    b->body_.reset(new btRigidBody(info));
    b->body_->setUserIndex(kObjectBody);
    b->body_->setUserPointer(b);
    // Resting bodies sleep (no integration, no narrow phase against the static level); whatever moves,
    // pushes, turns or re-filters them wakes them (Wake, WakeAll).
    b->body_->setSleepingThresholds(kSleepSpeed, kSleepTurnSpeed);
    const Transform* t = b->transform();
    b->body_->setCenterOfMassTransform(ToBullet(t->position(), t->rotation()));
    b->body_->setInterpolationWorldTransform(b->body_->getWorldTransform());
    b->syncedVersion_ = t->version();
    b->colliderCount_ = 0;
    b->hasMoveTarget_ = b->hasRotationTarget_ = false;
    b->worldIndex_ = static_cast<int>(bodies_.size());
    bodies_.push_back(b);
    b->appliedMass_ = -1;  // forces a full ApplyBodySettings
    ApplyBodySettings(b);
    b->body_->setLinearVelocity(ToBullet(b->pendingVelocity_));
    b->body_->setAngularVelocity(ToBullet(b->pendingAngularVelocity_) * b->body_->getAngularFactor());

    // Colliders already in the world below this body (added before it) become part of it.
    std::vector<Collider*> below;
    b->gameObject()->GetComponentsInChildren<Collider>(below);
    for (Collider* c : below)
        if (c->inWorld() && c->body_ != b && FindBodyFor(c) == b) Reattach(c);
    UpdateBodyShape(b);
}

void PhysicsWorld::RemoveBody(Rigidbody* b) {
    if (!b->inWorld()) return;
    SwapRemove(bodies_, b);
    BreakJointsOf(b);
    // Its colliders move to the next body up, or become static; their contacts carry on.
    std::vector<Collider*> mine;
    for (Collider* c : colliders_)
        if (c->body_ == b) mine.push_back(c);
    for (Collider* c : mine) Reattach(c);
    b->pendingVelocity_ = ToVector3(b->body_->getLinearVelocity());
    b->pendingAngularVelocity_ = ToVector3(b->body_->getAngularVelocity());
    DropBody(b);
    b->hasMoveTarget_ = b->hasRotationTarget_ = false;
}

void PhysicsWorld::Wake(Rigidbody* b) {
    if (b->body_) b->body_->activate(true);
}

void PhysicsWorld::WakeAll() {
    for (Rigidbody* b : bodies_) Wake(b);
}

void PhysicsWorld::DropBody(Rigidbody* b) {
    if (b->body_->isInWorld()) world_->removeRigidBody(b->body_.get());
    b->body_.reset();
    b->compound_.reset();
}

void PhysicsWorld::BodySettingsChanged(Rigidbody* b) {
    if (b->inWorld()) ApplyBodySettings(b);
}

void PhysicsWorld::BodyLayerChanged(Rigidbody* b) {
    if (b->inWorld()) UpdateBodyFilter(b);
}

void PhysicsWorld::ApplyBodySettings(Rigidbody* b) {
    btRigidBody* r = b->body_.get();
    const bool kinematic = b->isKinematic;
    const bool readd = !r->isInWorld() || kinematic != b->appliedKinematic_ || b->appliedMass_ < 0;
    if (readd && r->isInWorld()) world_->removeRigidBody(r);

    const float mass = std::max(b->mass, 1e-4f);
    r->setFlags(r->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    if (kinematic) {
        r->setMassProps(0, btVector3(0, 0, 0));
        // setMassProps(0) marks the body static; a kinematic body must not be, or Bullet stops sampling its motion.
        r->setCollisionFlags((r->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                             btCollisionObject::CF_KINEMATIC_OBJECT);
        r->setInterpolationWorldTransform(r->getWorldTransform());
        r->setGravity(btVector3(0, 0, 0));
    } else {
        // From the shapes; a body that loses all its colliders (a door switching its collider off while it
        // swings) keeps turning as before, so it keeps its last inertia per kilogram.
        if (b->colliderCount_ > 0) {
            btVector3 perKg;
            b->compound_->calculateLocalInertia(1.0f, perKg);
            b->inertiaPerKg_ = ToVector3(perKg);
        }
        const btVector3 inertia = ToBullet(b->inertiaPerKg_) * mass;
        r->setCollisionFlags(r->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        r->setMassProps(mass, inertia);
        r->setGravity(b->useGravity ? ToBullet(gravity_) : btVector3(0, 0, 0));
    }
    if (b->freezeRotation) {
        r->setAngularFactor(0.0f);
        r->setAngularVelocity(btVector3(0, 0, 0));
    } else {
        r->setAngularFactor(1.0f);
    }
    const float dt = FixedDeltaTime();
    r->setDamping(BulletDamping(b->drag, dt), BulletDamping(b->angularDrag, dt));
    r->updateInertiaTensor();

    b->appliedMass_ = b->mass;
    b->appliedGravity_ = b->useGravity;
    b->appliedKinematic_ = kinematic;
    b->appliedFreeze_ = b->freezeRotation;
    b->appliedDrag_ = b->drag;
    b->appliedAngularDrag_ = b->angularDrag;

    if (readd) {
        std::uint32_t group, mask;
        BodyFilter(b, group, mask);
        world_->addRigidBody(r, static_cast<int>(group), static_cast<int>(mask));
    }
    // Kinematic bodies never sleep: awake, they wake the sleeping bodies they push.
    r->forceActivationState(kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    r->setDeactivationTime(0);
}

void PhysicsWorld::UpdateBodyShape(Rigidbody* b) {
    if (!b->inWorld()) return;  // leaving: its compound is about to go
    b->compound_->recalculateLocalAabb();
    ApplyBodySettings(b);  // mass properties follow the shapes
    UpdateBodyFilter(b);
    if (b->body_->getBroadphaseHandle()) world_->updateSingleAabb(b->body_.get());
}

void PhysicsWorld::BodyFilter(const Rigidbody* b, std::uint32_t& group, std::uint32_t& mask) const {
    // The union of its solid colliders' layers (usually one); a body without colliders uses its own layer.
    group = 0;
    mask = 0;
    for (int i = 0, n = b->compound_->getNumChildShapes(); i < n; ++i)
        if (auto* c = static_cast<const Collider*>(b->compound_->getChildShape(i)->getUserPointer()))
            group |= LayerBit(c);
    if (!group) group = LayerBit(b);
    for (int layer = 0; layer < 32; ++layer)
        if (group & (1u << layer)) mask |= layerMasks_[layer];
}

void PhysicsWorld::UpdateBodyFilter(Rigidbody* b) {
    btBroadphaseProxy* proxy = b->body_->getBroadphaseHandle();
    if (!proxy) return;
    std::uint32_t group, mask;
    BodyFilter(b, group, mask);
    if (proxy->m_collisionFilterGroup == static_cast<int>(group) &&
        proxy->m_collisionFilterMask == static_cast<int>(mask))
        return;
    proxy->m_collisionFilterGroup = static_cast<int>(group);
    proxy->m_collisionFilterMask = static_cast<int>(mask);
    // Existing pairs are not re-filtered by Bullet: a fresh proxy drops them, and new ones form next step.
    world_->refreshBroadphaseProxy(b->body_.get());
    Wake(b);  // asleep it would rest on what it may now pass through
}

void PhysicsWorld::TeleportBody(Rigidbody* b) {
    const Transform* t = b->transform();
    const btTransform pose = ToBullet(t->position(), t->rotation());
    b->body_->setCenterOfMassTransform(pose);
    // A teleport carries no velocity into a kinematic body's push.
    b->body_->setInterpolationWorldTransform(pose);
    if (b->body_->getBroadphaseHandle()) world_->updateSingleAabb(b->body_.get());
    Wake(b);
}

}  // namespace engine
