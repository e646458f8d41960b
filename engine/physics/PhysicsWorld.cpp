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

// Bullet multiplies the two sides' frictions; sqrt(0.6) on every collider gives Unity's default material (0.6).
constexpr float kFriction = 0.7745967f;
// Bullet's default margin, kept smaller on thin boxes so their collision shape is not inflated.
constexpr float kBoxMargin = 0.04f;

std::uint32_t LayerBit(const Component* c) { return 1u << (c->gameObject()->layer() & 31); }

// Unity (PhysX) drag multiplies the velocity by 1 / (1 + drag·dt) each step; Bullet's damping d multiplies it
// by (1 - d)^dt. Matching them at the fixed step keeps tuned values meaning the same.
float BulletDamping(float drag, float dt) {
    if (!(drag > 0) || !(dt > 0)) return 0.0f;
    const float perStep = 1.0f / (1.0f + drag * dt);
    return std::clamp(1.0f - std::pow(perStep, 1.0f / dt), 0.0f, 1.0f);
}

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
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) || !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        return !(o0->isStaticObject() && o1->isStaticObject());
    }
};

float FixedDeltaTime() {
    Engine* e = Engine::Current();
    return e ? e->config().fixedDeltaTime : 0.02f;
}

}  // namespace

template <class T>
void PhysicsWorld::SwapRemove(std::vector<T*>& list, T* item) {
    const int i = item->worldIndex_;
    T* last = list.back();
    list[i] = last;
    last->worldIndex_ = i;
    list.pop_back();
    item->worldIndex_ = -1;
}

namespace {

bool Differs(const Vector3& a, const Vector3& b) {
    return std::fabs(a.x - b.x) > 1e-6f || std::fabs(a.y - b.y) > 1e-6f || std::fabs(a.z - b.z) > 1e-6f;
}
bool Differs(const Quaternion& a, const Quaternion& b) { return std::fabs(Quaternion::Dot(a, b)) < 1.0f - 1e-7f; }

}  // namespace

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
        world_->removeRigidBody(b->body_);
        delete b->body_;
        delete b->compound_;
        b->body_ = nullptr;
        b->compound_ = nullptr;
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
    for (Rigidbody* b : bodies_) ApplyBodySettings(b);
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
    if (c->object_)
        UpdateColliderFilter(c);
    else if (c->body_)
        UpdateBodyFilter(c->body_);
}

void PhysicsWorld::ColliderParentChanged(Collider* c) {
    if (c->inWorld()) Reattach(c);
}

btCollisionShape* PhysicsWorld::BuildShape(Collider* c) {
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
            if (g.axis == 0)
                shape = new Padded<btCapsuleShapeX>(g.radius, cylinder);
            else if (g.axis == 2)
                shape = new Padded<btCapsuleShapeZ>(g.radius, cylinder);
            else
                shape = new Padded<btCapsuleShape>(g.radius, cylinder);
            break;
        }
    }
    shape->setUserPointer(c);
    return shape;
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
        auto* o = new btCollisionObject();
        o->setCollisionShape(c->shape_);
        o->setUserIndex(kObjectCollider);
        o->setUserPointer(c);
        int flags = o->getCollisionFlags();
        if (c->appliedTrigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        flags |= c->body_ ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        o->setCollisionFlags(flags);
        o->setFriction(kFriction);
        // Never simulated; sleeping keeps static pairs out of the narrow phase and its box out of per-step updates.
        o->setActivationState(ISLAND_SLEEPING);
        c->object_ = o;
        PlaceOwnObject(c);
        // Triggers take part in no Bullet pair (mask 0): their overlaps come from per-step contact tests.
        const int group = static_cast<int>(LayerBit(c));
        const int mask = c->appliedTrigger_ ? 0 : static_cast<int>(CollisionMaskOfLayer(c->gameObject()->layer()));
        world_->addCollisionObject(o, group, mask);
        if (c->appliedTrigger_) triggers_.push_back(c);
    } else {
        Rigidbody* b = c->body_;
        b->compound_->addChildShape(ToBullet(c->localPosition_, c->localRotation_), c->shape_);
        ++b->colliderCount_;
        UpdateBodyShape(b);
    }
}

void PhysicsWorld::Detach(Collider* c) {
    if (c->object_) {
        world_->removeCollisionObject(c->object_);
        delete c->object_;
        c->object_ = nullptr;
        auto it = std::find(triggers_.begin(), triggers_.end(), c);
        if (it != triggers_.end()) triggers_.erase(it);
    } else if (Rigidbody* b = c->body_) {
        b->compound_->removeChildShape(c->shape_);
        --b->colliderCount_;
        UpdateBodyShape(b);
    }
    delete c->shape_;
    c->shape_ = nullptr;
    c->body_ = nullptr;
}

void PhysicsWorld::Reattach(Collider* c) {
    Detach(c);
    Attach(c);
}

void PhysicsWorld::PlaceOwnObject(Collider* c) {
    // From the transform, which is authoritative at every sync (and equals the body's pose after a step).
    c->object_->setWorldTransform(ToBullet(c->worldCenter(), c->worldRotation()));
    if (c->object_->getBroadphaseHandle()) world_->updateSingleAabb(c->object_);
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
    if (groupChanged) world_->refreshBroadphaseProxy(c->object_);
}

// ---- bodies --------------------------------------------------------------------------------------------

void PhysicsWorld::AddBody(Rigidbody* b) {
    if (b->inWorld()) return;
    b->compound_ = new btCompoundShape(/*enableDynamicAabbTree=*/false);
    btRigidBody::btRigidBodyConstructionInfo info(b->mass, nullptr, b->compound_);
    info.m_friction = kFriction;
    b->body_ = new btRigidBody(info);
    b->body_->setUserIndex(kObjectBody);
    b->body_->setUserPointer(b);
    // A dozen bodies per level: never letting them sleep keeps pushes, layer switches and moves simple.
    b->body_->setActivationState(DISABLE_DEACTIVATION);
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
    if (b->body_->isInWorld()) world_->removeRigidBody(b->body_);
    delete b->body_;
    delete b->compound_;
    b->body_ = nullptr;
    b->compound_ = nullptr;
    b->hasMoveTarget_ = b->hasRotationTarget_ = false;
}

void PhysicsWorld::BodySettingsChanged(Rigidbody* b) {
    if (b->inWorld()) ApplyBodySettings(b);
}

void PhysicsWorld::BodyLayerChanged(Rigidbody* b) {
    if (b->inWorld()) UpdateBodyFilter(b);
}

void PhysicsWorld::ApplyBodySettings(Rigidbody* b) {
    btRigidBody* r = b->body_;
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
}

void PhysicsWorld::UpdateBodyShape(Rigidbody* b) {
    if (!b->inWorld()) return;  // leaving: its compound is about to go
    b->compound_->recalculateLocalAabb();
    ApplyBodySettings(b);  // mass properties follow the shapes
    UpdateBodyFilter(b);
    if (b->body_->getBroadphaseHandle()) world_->updateSingleAabb(b->body_);
}

void PhysicsWorld::BodyFilter(const Rigidbody* b, std::uint32_t& group, std::uint32_t& mask) const {
    // The union of its solid colliders' layers (usually one); a body without colliders uses its own layer.
    group = 0;
    mask = 0;
    for (int i = 0, n = b->compound_->getNumChildShapes(); i < n; ++i)
        if (auto* c = static_cast<const Collider*>(b->compound_->getChildShape(i)->getUserPointer())) group |= LayerBit(c);
    if (!group) group = LayerBit(b);
    for (int layer = 0; layer < 32; ++layer)
        if (group & (1u << layer)) mask |= layerMasks_[layer];
}

void PhysicsWorld::UpdateBodyFilter(Rigidbody* b) {
    btBroadphaseProxy* proxy = b->body_->getBroadphaseHandle();
    if (!proxy) return;
    std::uint32_t group, mask;
    BodyFilter(b, group, mask);
    if (proxy->m_collisionFilterGroup == static_cast<int>(group) && proxy->m_collisionFilterMask == static_cast<int>(mask))
        return;
    proxy->m_collisionFilterGroup = static_cast<int>(group);
    proxy->m_collisionFilterMask = static_cast<int>(mask);
    // Existing pairs are not re-filtered by Bullet: a fresh proxy drops them, and new ones form next step.
    world_->refreshBroadphaseProxy(b->body_);
}

void PhysicsWorld::TeleportBody(Rigidbody* b) {
    const Transform* t = b->transform();
    const btTransform pose = ToBullet(t->position(), t->rotation());
    b->body_->setCenterOfMassTransform(pose);
    // A teleport carries no velocity into a kinematic body's push.
    b->body_->setInterpolationWorldTransform(pose);
    if (b->body_->getBroadphaseHandle()) world_->updateSingleAabb(b->body_);
}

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
    j->constraint_ = new btHingeConstraint(*a->body_, rbB, frameA, frameB, /*useReferenceFrameA=*/false);
    j->madeWith_ = a;
    j->madeConnected_ = other;
    j->appliedUseLimits_ = !j->useLimits;  // forces the limits below
    world_->addConstraint(j->constraint_, /*disableCollisionsBetweenLinkedBodies=*/true);
}

void PhysicsWorld::BreakJoint(HingeJoint* j) {
    if (!j->constraint_) return;
    world_->removeConstraint(j->constraint_);
    delete j->constraint_;
    j->constraint_ = nullptr;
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
        btCompoundShape* compound = c->body_->compound_;
        for (int i = 0, n = compound->getNumChildShapes(); i < n; ++i)
            if (compound->getChildShape(i) == c->shape_) {
                compound->updateChildTransform(i, ToBullet(c->localPosition_, c->localRotation_), true);
                break;
            }
        world_->updateSingleAabb(c->body_->body_);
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
        if (b->mass != b->appliedMass_ || b->useGravity != b->appliedGravity_ || b->isKinematic != b->appliedKinematic_ ||
            b->freezeRotation != b->appliedFreeze_ || b->drag != b->appliedDrag_ ||
            b->angularDrag != b->appliedAngularDrag_)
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
        btRigidBody* r = b->body_;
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
        btHingeConstraint* h = j->constraint_;
        btRigidBody& a = h->getRigidBodyA();
        btRigidBody& b = h->getRigidBodyB();
        const btVector3 axis = a.getWorldTransform().getBasis() * h->getAFrame().getBasis().getColumn(2);
        const float speed = (a.getAngularVelocity() - b.getAngularVelocity()).dot(axis);
        const float error = j->targetPosition * Mathf::Deg2Rad - h->getHingeAngle();
        const float torque = j->spring * error - j->damper * speed;
        a.applyTorque(axis * torque);
        b.applyTorque(-axis * torque);
    }
}

void PhysicsWorld::WriteBack(float dt) {
    for (Rigidbody* b : bodies_) {
        btRigidBody* r = b->body_;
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
    WriteBack(dt);
}

void PhysicsWorld::AfterFixedStep() { contacts_->Update(); }

}  // namespace engine
