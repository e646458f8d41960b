#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

class Collider;
class PhysicsWorld;
class Rigidbody;

// Which pairs of colliders touch, step by step, and the enter/exit callbacks that follow (both sides hear
// them: every component of each collider's object and of its body's object, disabled components included,
// as in Unity).
//
//  - Collisions come from Bullet's contact manifolds after the step: a pair touches while a manifold point
//    is closer than PhysicsWorld::kContactOffset, and at least one side is a dynamic body.
//  - Triggers come from a contact test of every trigger per step that keeps points at distance <= 0 (stale
//    manifold points would report exits late); a pair needs a body on at least one side, and the layer
//    switch between the two layers on.
//  - A collider that leaves the world (disabled, its object deactivated or destroyed) ends its contacts at
//    once, from inside that change: its partners hear the exit while both colliders are still valid, and
//    so does its own side. (Rejected: exits at the next step, when a destroyed collider could only be
//    passed as a dangling pointer.) Inside a callback of this step the exit is queued right behind the
//    event being delivered, so both sides always hear an enter before its exit; a pair whose enter was not
//    delivered yet ends silently. Only a collider destroyed outright (DestroyImmediate) between queueing and
//    delivery takes its exit with it.
// Events of one step are delivered in a fixed order (exits, then enters, each in discovery order), so
// seeded runs repeat.
class ContactTracker {
public:
    explicit ContactTracker(PhysicsWorld& world);
    ~ContactTracker();

    // Finds this step's contacts, then delivers their enter/exit events.
    void Update();
    // Ends every contact of a collider that just left the world (its Bullet side is already gone);
    // `formerBody` is the body it belonged to, whose object hears the exits too.
    void ColliderRemoved(Collider* c, Rigidbody* formerBody);

    // Pairs touching now (tests and diagnostics).
    int pairCount() const { return static_cast<int>(pairs_.size()); }

private:
    struct Key {
        const Collider* a;
        const Collider* b;
        bool trigger;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    // A touching pair. Both colliders are in the world while it exists (removal erases it at once).
    struct Pair {
        Collider* a = nullptr;  // lower instance id
        Collider* b = nullptr;
        unsigned long long seq = 0;  // creation order, for a stable exit order
        unsigned stamp = 0;          // last step it was seen touching
        unsigned bornStamp = 0;      // step it was found
        bool announced = false;      // its enter delivery has begun
        int contactCount = 0;        // first points, as seen from a
        ContactPoint contacts[Collision::kMaxContacts];
    };
    enum class Kind : std::uint8_t { TriggerEnter, TriggerExit, CollisionEnter, CollisionExit };
    struct Event {
        Kind kind;
        Key key;
        Ref<Collider> a, b;
        Ref<Rigidbody> bodyA, bodyB;  // whose objects hear it too
        unsigned long long seq;
        int contactCount;
        ContactPoint contacts[Collision::kMaxContacts];
        bool cancelled;
    };

    void GatherCollisions();
    void GatherTriggers();
    Pair& Touch(Collider* a, Collider* b, bool trigger, bool& isNew);
    static Event MakeEvent(Kind kind, const Key& key, const Pair& p, Rigidbody* bodyA, Rigidbody* bodyB);
    void Deliver(Event& e);
    static void Send(const Event& e, bool toA);
    static bool Dynamic(const Rigidbody* b);  // a non-kinematic body

    PhysicsWorld& world_;
    std::unordered_map<Key, Pair, KeyHash> pairs_;
    std::vector<Key> newKeys_;   // pairs found this step, in discovery order; reused
    std::vector<Event> events_;  // this step's, in delivery order; reused
    unsigned stamp_ = 0;
    unsigned long long nextSeq_ = 0;
    bool delivering_ = false;
    size_t deliverIndex_ = 0;
};

}  // namespace engine
