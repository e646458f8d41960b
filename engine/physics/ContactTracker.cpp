/*
 * Turns the contacts of a physics step into enter and exit callbacks by comparing the pairs
 * touching now with those remembered. Update advances a stamp, and both gather passes go through
 * Touch, which creates or refreshes a pair; pairs left with an old stamp become exits. Exits are
 * queued ahead of enters, and Deliver sends each event to side a, then side b. ColliderRemoved may
 * run from inside a callback, so it shares the pair map, the event queue and the delivery index
 * with Update's loop.
 */
#include "engine/physics/ContactTracker.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

// A static side, or a body that is out of the world, counts as standing still.
Vector3 VelocityOf(const Rigidbody* b) { return b && b->inWorld() ? b->velocity() : Vector3{}; }

}  // namespace

bool ContactTracker::Dynamic(const Rigidbody* b) { return b && !b->appliedKinematic_; }

size_t ContactTracker::KeyHash::operator()(const Key& k) const {
    const size_t a = std::hash<const void*>()(k.a), b = std::hash<const void*>()(k.b);
    // Multiplying b spreads its bits before the xor; otherwise colliders allocated close together,
    // whose addresses share their high bits, would cancel to similar small values.
    return a ^ (b * 0x9e3779b97f4a7c15ull) ^ (k.trigger ? 0x5bd1e995u : 0u);
}

ContactTracker::ContactTracker(PhysicsWorld& world) : world_(world) {
    events_.reserve(64);
    newKeys_.reserve(32);
}

ContactTracker::~ContactTracker() = default;

// Finds or creates the record of a touching pair. The ordering makes (7, 3) and (3, 7) the same
// key, and the trigger flag is part of the key, so a trigger overlap and a collision of the same
// two colliders are separate pairs. `isNew` is true only for the call that inserted the pair;
// bornStamp tells later calls in the same step that it is still new.
ContactTracker::Pair& ContactTracker::Touch(Collider* a, Collider* b, bool trigger, bool& isNew) {
    // Sides in instance-id order, so which one hears first does not depend on memory addresses.
    if (b->GetInstanceID() < a->GetInstanceID()) std::swap(a, b);
    const Key key{a, b, trigger};
    auto [it, inserted] = pairs_.try_emplace(key);
    Pair& p = it->second;
    isNew = inserted;
    if (inserted) {
        p.a = a;
        p.b = b;
        p.seq = nextSeq_++;
        p.bornStamp = stamp_;
        newKeys_.push_back(key);
    }
    // Without this refresh Update would take the pair as ended.
    p.stamp = stamp_;
    return p;
}

// ---- finding contacts ----------------------------------------------------------------------------------

void ContactTracker::GatherCollisions() {
    btCollisionDispatcher& dispatcher = *world_.dispatcher_;
    for (int i = 0, n = dispatcher.getNumManifolds(); i < n; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        for (int k = 0, points = m->getNumContacts(); k < points; ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            // Bullet can keep points whose surfaces are slightly apart; those beyond the offset do
            // not count as touching.
            if (pt.getDistance() > PhysicsWorld::kContactOffset) continue;
            // The child indices are read for each point, because one manifold between compound
            // bodies can hold points of different child colliders.
            Collider* c0 = PhysicsWorld::ColliderOf(m->getBody0(), pt.m_index0);
            Collider* c1 = PhysicsWorld::ColliderOf(m->getBody1(), pt.m_index1);
            if (!c0 || !c1 || c0 == c1 || c0->appliedTrigger_ || c1->appliedTrigger_) continue;
            // Unity's rule: collision messages need a non-kinematic body on one side.
            if (!Dynamic(c0->body_) && !Dynamic(c1->body_)) continue;
            bool isNew;
            Pair& p = Touch(c0, c1, false, isNew);
            // Points are kept only from the step in which the pair began, since only the enter
            // event carries them; later steps just refresh the stamp. The limit protects the array
            // when a pair yields more points than it holds.
            if (p.bornStamp != stamp_ || p.contactCount >= Collision::kMaxContacts) continue;
            // Bullet's normal points from body 1 to body 0; store it as seen by side a.
            const btVector3 n01 = pt.m_normalWorldOnB;
            ContactPoint& cp = p.contacts[p.contactCount++];
            cp.point = ToVector3((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            // If c0 has id 9 and c1 has id 4, Touch made c1 side a. n01 points towards c0, so it
            // is negated to point towards a.
            cp.normal = ToVector3(p.a == c0 ? n01 : -n01);
            cp.separation = pt.getDistance();
            cp.thisCollider = p.a;
            cp.otherCollider = p.b;
        }
    }
}

namespace {

// Contact test of one trigger against the world: every collider it overlaps that may report with it.
struct TriggerTest : btCollisionWorld::ContactResultCallback {
    const PhysicsWorld& world;
    Collider* trigger;
    const btCollisionObject* self;
    std::uint32_t layerMask;  // layers the trigger's layer collides with
    std::function<void(Collider*)> found;

    TriggerTest(const PhysicsWorld& w, Collider* t, const btCollisionObject* o, std::function<void(Collider*)> f)
        : world(w),
          trigger(t),
          self(o),
          layerMask(w.CollisionMaskOfLayer(t->gameObject()->layer())),
          found(std::move(f)) {
        m_collisionFilterGroup = -1;
        m_collisionFilterMask = -1;
    }
    // Unity's rule (a body on at least one side, kinematic ones count), never with its own body, and the
    // layer switch between the two layers.
    bool Pairs(const Collider* other) const {
        if (!other || other == trigger || !other->inWorld()) return false;
        if (!trigger->attachedRigidbody() && !other->attachedRigidbody()) return false;
        if (trigger->attachedRigidbody() && trigger->attachedRigidbody() == other->attachedRigidbody()) return false;
        // `& 31` keeps the shift within the 32-bit mask. With layerMask 0b0101 a collider on layer
        // 2 passes and one on layer 1 does not.
        return (layerMask >> (other->gameObject()->layer() & 31)) & 1u;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == self) return false;
        // A body may hold colliders of several layers, so it passes here when its group bits share
        // a layer with the mask, and addSingleResult then checks the exact collider. An object
        // that stands for a single collider can be decided at once.
        if (o->getUserIndex() == PhysicsWorld::kObjectBody) {
            const auto* body = static_cast<const Rigidbody*>(o->getUserPointer());
            return body != trigger->attachedRigidbody() &&
                   (static_cast<std::uint32_t>(proxy->m_collisionFilterGroup) & layerMask);
        }
        if (o->getUserIndex() != PhysicsWorld::kObjectCollider) return false;
        return Pairs(static_cast<const Collider*>(o->getUserPointer()));
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        if (cp.getDistance() > 0) return 0;  // only real overlaps: exits are exact
        // The trigger can arrive as either wrapper, so the other side has to be picked by
        // comparing with self.
        const bool otherIs1 = w0->getCollisionObject() == self;
        const btCollisionObjectWrapper* w = otherIs1 ? w1 : w0;
        // The shape's own user pointer names the collider if it is set; otherwise the child index
        // finds it. Several points of one overlap may report the same collider, which Touch folds
        // into one pair.
        auto* other = static_cast<Collider*>(w->getCollisionShape()->getUserPointer());
        if (!other) other = PhysicsWorld::ColliderOf(w->getCollisionObject(), otherIs1 ? index1 : index0);
        if (Pairs(other)) found(other);
        return 0;
    }
};

}  // namespace

void ContactTracker::GatherTriggers() {
    btDiscreteDynamicsWorld& bw = *world_.world_;
    // Two overlapping triggers may find each other in both of their tests; Touch's ordering gives
    // both finds the same key, so one pair results. No callbacks go out here, only pairs are
    // recorded.
    for (Collider* t : world_.triggers_) {
        TriggerTest test(world_, t, t->object_.get(), [this, t](Collider* other) {
            bool isNew;
            Touch(t, other, true, isNew);
        });
        bw.contactTest(t->object_.get(), test);
    }
}

// ---- delivering ----------------------------------------------------------------------------------------

ContactTracker::Event ContactTracker::MakeEvent(Kind kind, const Key& key, const Pair& p, Rigidbody* bodyA,
                                                Rigidbody* bodyB) {
    // The event copies what it needs, because an exit's pair is erased right after this call. The
    // bodies are parameters so that ColliderRemoved can name the body a collider has just left.
    Event e{};
    e.kind = kind;
    e.key = key;
    e.a = p.a;
    e.b = p.b;
    e.bodyA = bodyA;
    e.bodyB = bodyB;
    e.seq = p.seq;
    if (kind == Kind::CollisionEnter) {
        e.contactCount = p.contactCount;
        std::copy(p.contacts, p.contacts + p.contactCount, e.contacts);
    }
    return e;
}

void ContactTracker::Update() {
    // Must come before gathering: it makes the pairs of earlier steps stale until they are touched
    // again. A pair last touched at stamp 8 is thus an exit at stamp 9.
    ++stamp_;
    newKeys_.clear();
    GatherCollisions();
    GatherTriggers();

    events_.clear();
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        if (it->second.stamp == stamp_) {
            ++it;
            continue;
        }
        const Pair& p = it->second;
        events_.push_back(MakeEvent(it->first.trigger ? Kind::TriggerExit : Kind::CollisionExit, it->first, p,
                                    p.a->body_, p.b->body_));
        it = pairs_.erase(it);
    }
    // The map's order depends on addresses; creation order does not.
    std::sort(events_.begin(), events_.end(), [](const Event& x, const Event& y) { return x.seq < y.seq; });
    // Added after the sort so that exits go out before enters. newKeys_ is already in creation
    // order, since Touch fills it while numbering the pairs, and `at` finds each key because pairs
    // made in this step carry the current stamp and survived the loop above.
    for (const Key& key : newKeys_) {
        const Pair& p = pairs_.at(key);
        events_.push_back(
            MakeEvent(key.trigger ? Kind::TriggerEnter : Kind::CollisionEnter, key, p, p.a->body_, p.b->body_));
    }

    // Handlers may add events (exits of colliders they remove): index, not iterators, and copies.
    delivering_ = true;
    // The size is read again on each round, so exits queued by a handler are delivered in this
    // same loop.
    for (deliverIndex_ = 0; deliverIndex_ < events_.size(); ++deliverIndex_) {
        if (events_[deliverIndex_].cancelled) continue;
        // A handler that appends to events_ may make the vector move its storage, which would
        // leave a reference to this element dangling.
        Event e = events_[deliverIndex_];
        Deliver(e);
    }
    delivering_ = false;
    events_.clear();
}

void ContactTracker::ColliderRemoved(Collider* c, Rigidbody* formerBody) {
    std::vector<Event> now;
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        const Key& key = it->first;
        if (key.a != c && key.b != c) {
            ++it;
            continue;
        }
        Pair& p = it->second;
        // Deliver sets `announced` just before it sends an enter, and only from then on does a
        // removal owe an exit. For a pair still waiting, the queued enter is cancelled, searching
        // from behind the event now being delivered; marking it instead of erasing it keeps
        // deliverIndex_ correct.
        if (p.announced) {
            // The removed collider's side is given formerBody from the caller, while the partner's
            // side uses its current body.
            Rigidbody* bodyA = p.a == c ? formerBody : p.a->body_;
            Rigidbody* bodyB = p.b == c ? formerBody : p.b->body_;
            Event e = MakeEvent(key.trigger ? Kind::TriggerExit : Kind::CollisionExit, key, p, bodyA, bodyB);
            // Inside a delivery the exit waits for the event being delivered to finish (both sides hear
            // an enter before its exit); otherwise it goes out now, while both colliders are valid.
            if (delivering_) events_.push_back(e);
            else now.push_back(e);
        } else if (delivering_) {
            // Found this step, enter not delivered yet: it never happened.
            for (size_t i = deliverIndex_ + 1; i < events_.size(); ++i)
                if (events_[i].key == key) events_[i].cancelled = true;
        }
        // The pair goes before any handler below runs, so a nested removal does not find it again
        // and send a second exit.
        it = pairs_.erase(it);
    }
    std::sort(now.begin(), now.end(), [](const Event& x, const Event& y) { return x.seq < y.seq; });
    // Sent only after the walk over pairs_, because a handler may remove further colliders and so
    // invalidate the iterator. A nested call has its own `now` list.
    for (Event& e : now) Deliver(e);
}

void ContactTracker::Deliver(Event& e) {
    if (!e.a || !e.b) return;  // a side destroyed outright (DestroyImmediate) hears nothing, nor does its partner
    if (e.kind == Kind::TriggerEnter || e.kind == Kind::CollisionEnter) {
        // An enter whose pair has gone is dropped. `announced` is set before the first Send, so a
        // handler that removes one of the colliders during this enter still causes the matching
        // exit.
        auto it = pairs_.find(e.key);
        if (it == pairs_.end()) return;
        it->second.announced = true;
    }
    Send(e, true);
    // Handlers on side a may have destroyed either collider, so both references are tested again
    // before side b is told.
    if (!e.a || !e.b) return;
    Send(e, false);
}

void ContactTracker::Send(const Event& e, bool toA) {
    Collider* self = toA ? e.a.get() : e.b.get();
    Collider* other = toA ? e.b.get() : e.a.get();
    Rigidbody* selfBody = toA ? e.bodyA.get() : e.bodyB.get();
    Rigidbody* otherBody = toA ? e.bodyB.get() : e.bodyA.get();
    const Ref<Collider>& otherRef = toA ? e.b : e.a;

    Collision collision;
    const bool isCollision = e.kind == Kind::CollisionEnter || e.kind == Kind::CollisionExit;
    if (isCollision) {
        collision.collider = other;
        collision.rigidbody_ = otherBody;
        // If the other body moves at (3, 0, 0) and this one at (1, 0, 0), this side receives (2,
        // 0, 0) and the other side (-2, 0, 0).
        collision.relativeVelocity = VelocityOf(otherBody) - VelocityOf(selfBody);
        collision.contactCount = e.contactCount;
        for (int i = 0; i < e.contactCount; ++i) {
            ContactPoint cp = e.contacts[i];
            if (!toA) {
                // Points are stored as side a sees them; for side b the normal is reversed and the
                // colliders trade places, on a copy so the event stays as it was.
                cp.normal = -cp.normal;
                std::swap(cp.thisCollider, cp.otherCollider);
            }
            collision.contacts[i] = cp;
        }
    }

    // The collider's object, then its body's object when that is another one.
    Ref<GameObject> targets[2] = {self->gameObject(), nullptr};
    // Comparing the objects keeps components from hearing the event twice when the collider sits
    // on the body's own object.
    if (selfBody && selfBody->gameObject() != self->gameObject()) targets[1] = selfBody->gameObject();
    for (const Ref<GameObject>& target : targets) {
        for (size_t i = 0;; ++i) {
            // Everything is looked up again for each component, because the previous callback may
            // have destroyed the target or the other collider, or changed the component list.
            GameObject* go = target.get();
            if (!go || !otherRef) break;
            const auto& components = go->components();
            if (i >= components.size()) break;
            Component* comp = components[i].get();
            // A component that is no longer alive can still be in the list, and it is passed over.
            if (!comp->alive()) continue;
            switch (e.kind) {
                case Kind::TriggerEnter: comp->OnTriggerEnter(otherRef.get()); break;
                case Kind::TriggerExit: comp->OnTriggerExit(otherRef.get()); break;
                case Kind::CollisionEnter: comp->OnCollisionEnter(collision); break;
                case Kind::CollisionExit: comp->OnCollisionExit(collision); break;
            }
        }
    }
}

}  // namespace engine
