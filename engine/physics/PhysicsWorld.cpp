#include "engine/physics/PhysicsWorld.h"

// Padded<btBoxShape> below makes this file emit btBoxShape's inline virtuals, one of which (getPlane) GCC
// suspects of reading an uninitialised vector; the warning is about Bullet's header, not our code.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

// Bullet's default margin, kept smaller on thin boxes so their collision shape is not inflated.
constexpr float kBoxMargin = 0.04f;

// Shapes whose boxes reach a little beyond them. Bullet tests a compound's child (every body's collider is
// one) against the other shape by their boxes, exactly, before the narrow phase; a child resting exactly on a
// floor then loses its contact whenever the boxes merely touch, and contacts flicker. (Rejected: a near
// callback asking for closest points within a distance, which stops contact generation altogether in
// Bullet 3.24.)
constexpr float kAabbPadding = 0.01f;
template <class Shape>
class Padded : public Shape {
public:
    using Shape::Shape;
    void getAabb(const btTransform& t, btVector3& lo, btVector3& hi) const override {
        Shape::getAabb(t, lo, hi);
        const btVector3 pad(kAabbPadding, kAabbPadding, kAabbPadding);
        lo -= pad;
        hi += pad;
    }
};

// Bullet's own filter (group and mask both ways), and static objects never pair with each other: a level's
// walls all overlap its floor, and those pairs would cost a check every step for nothing.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        return !(o0->isStaticObject() && o1->isStaticObject());
    }
};

bool Differs(const Vector3& a, const Vector3& b) {
    return std::fabs(a.x - b.x) > 1e-6f || std::fabs(a.y - b.y) > 1e-6f || std::fabs(a.z - b.z) > 1e-6f;
}
bool Differs(const Quaternion& a, const Quaternion& b) { return std::fabs(Quaternion::Dot(a, b)) < 1.0f - 1e-7f; }

}  // namespace

std::uint32_t PhysicsWorld::LayerBit(const Component* c) { return 1u << (c->gameObject()->layer() & 31); }

// ---- life ----------------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() {
    configuration_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(configuration_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    pairFilter_ = std::make_unique<PairFilter>();
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(pairFilter_.get());
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       configuration_.get());
    world_->setGravity(ToBullet(gravity_));
    // Static colliders get their boxes updated when they move (teleports), not every step.
    world_->setForceUpdateAllAabbs(false);
    for (auto& m : layerMasks_) m = 0xffffffffu;
    contacts_ = std::make_unique<ContactTracker>(*this);
    querySphere_ = std::make_unique<btSphereShape>(1.0f);
    queryCapsule_ = std::make_unique<btCapsuleShape>(1.0f, 1.0f);
    queryObject_ = std::make_unique<btCollisionObject>();
}

PhysicsWorld::~PhysicsWorld() {
    // Normally empty by now: the engine destroys scene objects before its systems. Whatever is left is
    // taken out of Bullet without callbacks.
    for (HingeJoint* j : joints_) {
        BreakJoint(j);
        j->worldIndex_ = -1;
    }
    for (Collider* c : colliders_) {
        Detach(c);
        c->worldIndex_ = -1;
    }
    for (Rigidbody* b : bodies_) {
        DropBody(b);
        b->worldIndex_ = -1;
    }
    contacts_.reset();
}

PhysicsWorld& PhysicsWorld::Get() { return Engine::Get().System<PhysicsWorld>(); }

PhysicsWorld* PhysicsWorld::Find() {
    Engine* e = Engine::Current();
    return e ? e->FindSystem<PhysicsWorld>() : nullptr;
}

int PhysicsWorld::jointCount() const {
    int n = 0;
    for (const HingeJoint* j : joints_) n += j->constraint_ ? 1 : 0;
    return n;
}

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* object, int childIndex) {
    if (!object) return nullptr;
    switch (object->getUserIndex()) {
        case kObjectCollider: return static_cast<Collider*>(object->getUserPointer());
        case kObjectBody: {
            const btCollisionShape* shape = object->getCollisionShape();
            if (!shape || !shape->isCompound()) return nullptr;
            const auto* compound = static_cast<const btCompoundShape*>(shape);
            const int n = compound->getNumChildShapes();
            if (childIndex >= 0 && childIndex < n)
                return static_cast<Collider*>(compound->getChildShape(childIndex)->getUserPointer());
            return n == 1 ? static_cast<Collider*>(compound->getChildShape(0)->getUserPointer()) : nullptr;
        }
        default: return nullptr;
    }
}

// ---- settings ------------------------------------------------------------------------------------------

void PhysicsWorld::SetGravity(const Vector3& g) {
    gravity_ = g;
    world_->setGravity(ToBullet(g));
    for (Rigidbody* b : bodies_) ApplyBodySettings(b);  // wakes them
}

void PhysicsWorld::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) {
        Log::Error("Physics::IgnoreLayerCollision: layers " + std::to_string(layer1) + " and " +
                   std::to_string(layer2) + " must be in 0..31");
        return;
    }
    const std::uint32_t before1 = layerMasks_[layer1], before2 = layerMasks_[layer2];
    if (ignore) {
        layerMasks_[layer1] &= ~(1u << layer2);
        layerMasks_[layer2] &= ~(1u << layer1);
    } else {
        layerMasks_[layer1] |= 1u << layer2;
        layerMasks_[layer2] |= 1u << layer1;
    }
    if (layerMasks_[layer1] == before1 && layerMasks_[layer2] == before2) return;
    // Every pair has a body on one side (static objects never pair with each other), so new filters on the
    // static objects plus fresh broadphase proxies for the bodies end old pairs at once and let new ones form.
    const std::uint32_t touched = (1u << layer1) | (1u << layer2);
    for (Collider* c : colliders_)
        if (c->object_ && !c->appliedTrigger_ && (LayerBit(c) & touched)) UpdateColliderFilter(c);
    for (Rigidbody* b : bodies_) {
        btBroadphaseProxy* proxy = b->body_->getBroadphaseHandle();
        if (proxy && (proxy->m_collisionFilterGroup & static_cast<int>(touched))) UpdateBodyFilter(b);
    }
    WakeAll();  // a body resting on a layer it now passes through must fall, and the reverse
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layer1, int layer2) const {
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return false;
    return (layerMasks_[layer1] & (1u << layer2)) == 0;
}

// ---- colliders -----------------------------------------------------------------------------------------

Rigidbody* PhysicsWorld::FindBodyFor(const Collider* c) const {
    for (const Transform* t = c->transform(); t; t = t->parent())
        if (Rigidbody* b = t->gameObject()->GetComponent<Rigidbody>(); b && b->inWorld()) return b;
    return nullptr;
}

void PhysicsWorld::AddCollider(Collider* c) {
    if (c->inWorld()) return;
    c->worldIndex_ = static_cast<int>(colliders_.size());
    colliders_.push_back(c);
    Attach(c);
}

void PhysicsWorld::RemoveCollider(Collider* c) {
    if (!c->inWorld()) return;
    // Out of Bullet first: the exit callbacks below may do anything, including queries and removals.
    Rigidbody* formerBody = c->body_;
    Detach(c);
    SwapRemove(colliders_, c);
    contacts_->ColliderRemoved(c, formerBody);
}

void PhysicsWorld::ColliderChanged(Collider* c) {
    if (c->inWorld()) Reattach(c);
}

void PhysicsWorld::ColliderLayerChanged(Collider* c) {
    if (!c->inWorld()) return;
    if (c->object_) UpdateColliderFilter(c);
    else if (c->body_) UpdateBodyFilter(c->body_);
}

void PhysicsWorld::ColliderParentChanged(Collider* c) {
    if (c->inWorld()) Reattach(c);
}

BulletPtr<btCollisionShape> PhysicsWorld::BuildShape(Collider* c) {
    const ColliderGeometry& g = c->appliedGeometry_;
    btCollisionShape* shape = nullptr;
    switch (g.kind) {
        case ColliderGeometry::Kind::Box: {
            auto* box = new Padded<btBoxShape>(ToBullet(g.halfExtents));
            const float thinnest = std::min({g.halfExtents.x, g.halfExtents.y, g.halfExtents.z});
            box->setMargin(std::clamp(thinnest * 0.5f, 0.0f, kBoxMargin));
            shape = box;
            break;
        }
        case ColliderGeometry::Kind::Sphere: shape = new Padded<btSphereShape>(g.radius); break;
        case ColliderGeometry::Kind::Capsule: {
            // Bullet's capsule takes the cylinder part (between the cap centres) as its height.
            const float cylinder = 2.0f * g.halfHeight;
            if (g.axis == 0) shape = new Padded<btCapsuleShapeX>(g.radius, cylinder);
            else if (g.axis == 2) shape = new Padded<btCapsuleShapeZ>(g.radius, cylinder);
            else shape = new Padded<btCapsuleShape>(g.radius, cylinder);
            break;
        }
    }
    shape->setUserPointer(c);
    return BulletPtr<btCollisionShape>(shape);
}

void PhysicsWorld::Attach(Collider* c) {
    Transform* t = c->transform();
    c->syncedVersion_ = t->version();
    c->syncedScale_ = t->lossyScale();
    c->appliedGeometry_ = c->Geometry(c->syncedScale_);
    c->appliedTrigger_ = c->isTrigger;
    c->appliedCenter_ = c->center;
    c->body_ = FindBodyFor(c);
    c->shape_ = BuildShape(c);
    if (c->body_) PlaceBodyChild(c);

    if (c->appliedTrigger_ || !c->body_) {
        // Its own Bullet object: a static collider, or a trigger (also on a body, which it then follows).
        c->object_.reset(new btCollisionObject());
        btCollisionObject* o = c->object_.get();
        o->setCollisionShape(c->shape_.get());
        o->setUserIndex(kObjectCollider);
        o->setUserPointer(c);
        int flags = o->getCollisionFlags();
        if (c->appliedTrigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        flags |= c->body_ ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        o->setCollisionFlags(flags);
        o->setFriction(kFriction);
        // Never simulated; sleeping keeps static pairs out of the narrow phase and its box out of per-step updates.
        o->setActivationState(ISLAND_SLEEPING);
        PlaceOwnObject(c);
        // Triggers take part in no Bullet pair (mask 0): their overlaps come from per-step contact tests.
        const int group = static_cast<int>(LayerBit(c));
        const int mask = c->appliedTrigger_ ? 0 : static_cast<int>(CollisionMaskOfLayer(c->gameObject()->layer()));
        world_->addCollisionObject(o, group, mask);
        if (c->appliedTrigger_) triggers_.push_back(c);
        else WakeAll();
    } else {
        Rigidbody* b = c->body_;
        b->compound_->addChildShape(ToBullet(c->localPosition_, c->localRotation_), c->shape_.get());
        ++b->colliderCount_;
        UpdateBodyShape(b);
    }
}

void PhysicsWorld::Detach(Collider* c) {
    if (c->object_) {
        world_->removeCollisionObject(c->object_.get());
        c->object_.reset();
        auto it = std::find(triggers_.begin(), triggers_.end(), c);
        if (it != triggers_.end()) triggers_.erase(it);
        else WakeAll();  // what rested on it must fall
    } else if (Rigidbody* b = c->body_) {
        b->compound_->removeChildShape(c->shape_.get());
        --b->colliderCount_;
        UpdateBodyShape(b);
    }
    c->shape_.reset();
    c->body_ = nullptr;
}

void PhysicsWorld::Reattach(Collider* c) {
    Detach(c);
    Attach(c);
}

void PhysicsWorld::PlaceOwnObject(Collider* c) {
    // From the transform, which is authoritative at every sync (and equals the body's pose after a step).
    c->object_->setWorldTransform(ToBullet(c->worldCenter(), c->worldRotation()));
    if (c->object_->getBroadphaseHandle()) world_->updateSingleAabb(c->object_.get());
    // A static collider moved by its transform pushes or drops the bodies at rest around it.
    if (!c->body_ && !c->appliedTrigger_) WakeAll();
}

void PhysicsWorld::PlaceBodyChild(Collider* c) {
    const Transform* bt = c->body_->transform();
    const Quaternion inv = Quaternion::Inverse(bt->rotation());
    c->localPosition_ = inv * (c->worldCenter() - bt->position());
    c->localRotation_ = Quaternion::Normalize(inv * c->worldRotation());
}

void PhysicsWorld::UpdateColliderFilter(Collider* c) {
    btBroadphaseProxy* proxy = c->object_ ? c->object_->getBroadphaseHandle() : nullptr;
    if (!proxy) return;
    const int group = static_cast<int>(LayerBit(c));
    const int mask = c->appliedTrigger_ ? 0 : static_cast<int>(CollisionMaskOfLayer(c->gameObject()->layer()));
    if (proxy->m_collisionFilterGroup == group && proxy->m_collisionFilterMask == mask) return;
    const bool groupChanged = proxy->m_collisionFilterGroup != group;
    proxy->m_collisionFilterGroup = group;
    proxy->m_collisionFilterMask = mask;
    // A new layer of the object itself: its old pairs must go (filters are only checked when a pair forms).
    if (groupChanged) world_->refreshBroadphaseProxy(c->object_.get());
    WakeAll();
}

// ---- sync and step -------------------------------------------------------------------------------------

void PhysicsWorld::SyncCollider(Collider* c) {
    Transform* t = c->transform();
    c->syncedVersion_ = t->version();
    // An ancestor may have been re-parented under (or away from) a body.
    if (FindBodyFor(c) != c->body_) {
        Reattach(c);
        return;
    }
    const Vector3 scale = t->lossyScale();
    if (scale != c->syncedScale_) {
        c->syncedScale_ = scale;
        if (c->Geometry(scale) != c->appliedGeometry_) {
            Reattach(c);
            return;
        }
    }
    if (!c->body_) {
        PlaceOwnObject(c);
        return;
    }
    const Vector3 oldPosition = c->localPosition_;
    const Quaternion oldRotation = c->localRotation_;
    PlaceBodyChild(c);
    const bool moved = Differs(oldPosition, c->localPosition_) || Differs(oldRotation, c->localRotation_);
    if (c->object_) {
        PlaceOwnObject(c);  // a trigger of a body
    } else if (moved) {
        btCompoundShape* compound = c->body_->compound_.get();
        for (int i = 0, n = compound->getNumChildShapes(); i < n; ++i)
            if (compound->getChildShape(i) == c->shape_.get()) {
                compound->updateChildTransform(i, ToBullet(c->localPosition_, c->localRotation_), true);
                break;
            }
        world_->updateSingleAabb(c->body_->body_.get());
    }
}

void PhysicsWorld::SyncTransforms() {
    if (Transform::changeCount() == syncedChangeCount_) return;
    // Collider poses are taken from transforms alone, so the order against the bodies does not matter.
    for (size_t i = 0; i < colliders_.size(); ++i) {
        Collider* c = colliders_[i];
        if (c->transform()->version() != c->syncedVersion_) SyncCollider(c);
    }
    for (Rigidbody* b : bodies_) {
        const unsigned v = b->transform()->version();
        if (v == b->syncedVersion_) continue;
        b->syncedVersion_ = v;
        TeleportBody(b);
    }
    syncedChangeCount_ = Transform::changeCount();
}

void PhysicsWorld::SyncFields() {
    for (Rigidbody* b : bodies_)
        if (b->mass != b->appliedMass_ || b->useGravity != b->appliedGravity_ ||
            b->isKinematic != b->appliedKinematic_ || b->freezeRotation != b->appliedFreeze_ ||
            b->drag != b->appliedDrag_ || b->angularDrag != b->appliedAngularDrag_)
            ApplyBodySettings(b);
    for (size_t i = 0; i < colliders_.size(); ++i) {
        Collider* c = colliders_[i];
        if (c->isTrigger != c->appliedTrigger_ || c->center != c->appliedCenter_ ||
            c->Geometry(c->syncedScale_) != c->appliedGeometry_)
            Reattach(c);
    }
}

void PhysicsWorld::ApplyMotions(float dt) {
    for (Rigidbody* b : bodies_) {
        btRigidBody* r = b->body_.get();
        if (b->hasMoveTarget_ || b->hasRotationTarget_) Wake(b);
        if (b->hasMoveTarget_) {
            if (b->appliedKinematic_) {
                // Bullet derives the push velocity from the last pose to this one.
                btTransform pose = r->getWorldTransform();
                pose.setOrigin(ToBullet(b->moveTarget_));
                r->setWorldTransform(pose);
            } else {
                b->velocityBeforeMove_ = ToVector3(r->getLinearVelocity());
                // The velocity that lands on the target after this step's damping and gravity: Bullet damps by
                // (1 - d)^dt, its solver adds g·dt, then the body moves by v·dt.
                const btVector3 needed = (ToBullet(b->moveTarget_) - r->getWorldTransform().getOrigin()) / dt;
                const float keep = std::pow(1.0f - r->getLinearDamping(), dt);
                r->setLinearVelocity((needed - r->getGravity() * dt) / std::max(keep, 1e-3f));
            }
        }
        if (b->hasRotationTarget_) {
            btTransform pose = r->getWorldTransform();
            pose.setRotation(ToBullet(b->rotationTarget_));
            if (b->appliedKinematic_) {
                r->setWorldTransform(pose);
            } else {
                r->setCenterOfMassTransform(pose);
            }
        }
    }
    for (HingeJoint* j : joints_) {
        if (!j->constraint_ || !j->useSpring) continue;
        btHingeConstraint* h = j->constraint_.get();
        btRigidBody& a = h->getRigidBodyA();
        btRigidBody& b = h->getRigidBodyB();
        const btVector3 axis = a.getWorldTransform().getBasis() * h->getAFrame().getBasis().getColumn(2);
        const float speed = (a.getAngularVelocity() - b.getAngularVelocity()).dot(axis);
        const float error = j->targetPosition * Mathf::Deg2Rad - h->getHingeAngle();
        const float torque = j->spring * error - j->damper * speed;
        // A spring at rest at its target lets its door sleep; any real pull wakes both sides.
        if (std::fabs(error) > kSpringWakeAngle || std::fabs(speed) > kSleepTurnSpeed)
            for (btRigidBody* side : {&a, &b})
                if (!side->isStaticOrKinematicObject()) side->activate(true);
        a.applyTorque(axis * torque);
        b.applyTorque(-axis * torque);
    }
}

void PhysicsWorld::WriteBack() {
    for (Rigidbody* b : bodies_) {
        btRigidBody* r = b->body_.get();
        const bool moved = b->hasMoveTarget_ || b->hasRotationTarget_;
        if (!b->appliedKinematic_ || moved) {
            const btTransform& pose = r->getWorldTransform();
            b->transform()->SetPositionAndRotation(ToVector3(pose.getOrigin()), ToQuaternion(pose.getRotation()));
        }
        if (b->hasMoveTarget_ && !b->appliedKinematic_) r->setLinearVelocity(ToBullet(b->velocityBeforeMove_));
        b->hasMoveTarget_ = b->hasRotationTarget_ = false;
    }
    RememberSynced();
}

void PhysicsWorld::RememberSynced() {
    // What the step moved is in sync by definition; only later changes are teleports. Static colliders did
    // not move, so only the bodies' colliders are visited.
    for (Rigidbody* b : bodies_) {
        b->syncedVersion_ = b->transform()->version();
        for (int i = 0, n = b->compound_->getNumChildShapes(); i < n; ++i) {
            auto* c = static_cast<Collider*>(b->compound_->getChildShape(i)->getUserPointer());
            c->syncedVersion_ = c->transform()->version();
        }
    }
    for (Collider* t : triggers_) {
        if (!t->body_) continue;
        PlaceOwnObject(t);  // a body's trigger follows it
        t->syncedVersion_ = t->transform()->version();
    }
    syncedChangeCount_ = Transform::changeCount();
}

void PhysicsWorld::FixedStep(float dt) {
    SyncFields();
    SyncTransforms();
    PrepareJoints();
    ApplyMotions(dt);
    // Exactly one Bullet step of the fixed length: maxSubSteps 0 takes `dt` as the step itself.
    world_->stepSimulation(dt, 0, dt);
    ++stepCount_;
    // Bullet leaves the boxes where the step began; queries and trigger tests after it need the new ones.
    world_->updateAabbs();
    WriteBack();
}

void PhysicsWorld::AfterFixedStep() { contacts_->Update(); }

}  // namespace engine
