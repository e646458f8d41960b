#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/BulletPtr.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"

class btBroadphaseInterface;
class btCapsuleShape;
class btCollisionDispatcher;
class btCollisionObject;
class btCollisionShape;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btSequentialImpulseConstraintSolver;
struct btOverlapFilterCallback;
class btSphereShape;

namespace engine {

class Collider;
class Component;
class ContactTracker;
class HingeJoint;
class Rigidbody;
struct RayCandidate;

// The Bullet world of the running engine (get it with PhysicsWorld::Get(), created on first use): it keeps
// every collider, body and joint in the world in its own lists (no scene search per step) and
//   - in FixedStep: syncs moved transforms, applies pending motions, joint springs and changed fields, steps
//     Bullet exactly once by the fixed step (no sub-steps), then writes dynamic bodies' poses back;
//   - in AfterFixedStep: finds which contacts began and ended in that step and calls the callbacks
//     (ContactTracker).
// Queries (Physics facade) run against it between steps.
//
// Bullet objects carry which of ours they stand for: user index kObjectCollider with the Collider as user
// pointer (static colliders and triggers, one Bullet object each), or kObjectBody with the Rigidbody (its
// compound shape's children carry their Collider as shape user pointer). Static objects sleep and never pair
// with each other; triggers take part in no Bullet pair at all (their overlaps come from contact tests);
// broadphase groups hold layer bits (a body's: the union of its colliders' layers) and masks the layer
// switch. Joints are made at the first step after they are enabled, so the order components wake in does
// not matter and a level placed and turned in one frame hinges its doors where they end up.
//
// Between steps, queries and reads pay for syncing only when some transform changed anywhere
// (Transform::changeCount), so batches of queries against a still world cost what Bullet's own do.
class PhysicsWorld : public EngineSystem {
public:
    static constexpr int kObjectCollider = 1;
    static constexpr int kObjectBody = 2;
    // Contacts closer than this count as touching for collision callbacks (Unity's default contact offset).
    static constexpr float kContactOffset = 0.01f;

    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The running engine's world, created on first use.
    static PhysicsWorld& Get();
    // The running engine's world if it exists (removal never creates one).
    static PhysicsWorld* Find();

    int order() const override { return 0; }
    void FixedStep(float dt) override;
    void AfterFixedStep() override;

    // ---- settings (see Physics)
    Vector3 gravity() const { return gravity_; }
    void SetGravity(const Vector3& g);
    void IgnoreLayerCollision(int layer1, int layer2, bool ignore);
    bool GetIgnoreLayerCollision(int layer1, int layer2) const;
    // Bit n set: the layer collides with layer n.
    std::uint32_t CollisionMaskOfLayer(int layer) const { return layerMasks_[layer & 31]; }
    bool queriesHitTriggers() const { return queriesHitTriggers_; }
    void SetQueriesHitTriggers(bool on) { queriesHitTriggers_ = on; }
    bool autoSyncTransforms() const { return autoSyncTransforms_; }
    void SetAutoSyncTransforms(bool on) { autoSyncTransforms_ = on; }
    void SyncTransforms();

    // ---- queries (see Physics); `hit` may be null
    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit, float maxDistance,
                 std::uint32_t layerMask, QueryTriggerInteraction triggers);
    int RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance, std::uint32_t layerMask,
                   RaycastHit* buffer, int bufferSize, QueryTriggerInteraction triggers);
    void RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance, std::uint32_t layerMask,
                    std::vector<RaycastHit>& out, QueryTriggerInteraction triggers);
    int OverlapSphere(const Vector3& center, float radius, Collider** results, int maxResults, std::uint32_t layerMask,
                      QueryTriggerInteraction triggers);
    bool CheckSphere(const Vector3& center, float radius, std::uint32_t layerMask);
    // For RayBatch: the objects on the mask whose broadphase boxes touch [min, max], nearest to `centre`
    // first; and one ray against such a list, with Raycast's result for a ray inside the box.
    void GatherRayCandidates(const Vector3& min, const Vector3& max, const Vector3& centre, std::uint32_t layerMask,
                             std::vector<RayCandidate>& out);
    bool RaycastAmong(const std::vector<RayCandidate>& candidates, const Vector3& centre, const Vector3& origin,
                      const Vector3& direction, RaycastHit* hit, float maxDistance, std::uint32_t layerMask,
                      QueryTriggerInteraction triggers);
    bool CheckCapsule(const Vector3& point0, const Vector3& point1, float radius, std::uint32_t layerMask);

    // ---- diagnostics
    int colliderCount() const { return static_cast<int>(colliders_.size()); }
    int bodyCount() const { return static_cast<int>(bodies_.size()); }
    int jointCount() const;  // joints whose constraint is made
    long long stepCount() const { return stepCount_; }

    // ---- plumbing for the components (they call these from their life-cycle hooks and setters)
    void AddCollider(Collider* c);
    void RemoveCollider(Collider* c);
    void ColliderChanged(Collider* c);  // shape, centre or trigger flag changed
    void ColliderLayerChanged(Collider* c);
    void ColliderParentChanged(Collider* c);
    void AddBody(Rigidbody* b);
    void RemoveBody(Rigidbody* b);
    void BodySettingsChanged(Rigidbody* b);  // mass, gravity, kinematic, frozen rotation, drag
    void BodyLayerChanged(Rigidbody* b);
    void AddJoint(HingeJoint* j);
    void RemoveJoint(HingeJoint* j);

    // The collider a Bullet object (and child shape index, for bodies; -1 otherwise) stands for.
    static Collider* ColliderOf(const btCollisionObject* object, int childIndex);

private:
    friend class ContactTracker;

    // Bullet multiplies the two sides' frictions; sqrt(0.6) on every collider gives Unity's default material (0.6).
    static constexpr float kFriction = 0.7745967f;
    // A body slower than these for two seconds falls asleep (Bullet's defaults, 0.8 and 1, would stop slow
    // slides) [Units: world/s, rad/s].
    static constexpr float kSleepSpeed = 0.05f;
    static constexpr float kSleepTurnSpeed = 0.05f;
    // A hinge spring farther than this from its target wakes its door [Units: rad].
    static constexpr float kSpringWakeAngle = 0.1f * 0.017453292f;

    // Registration helpers.
    Rigidbody* FindBodyFor(const Collider* c) const;
    void Attach(Collider* c);    // builds the Bullet side of a collider in its current place
    void Detach(Collider* c);    // removes the Bullet side, keeps the collider in the list
    void Reattach(Collider* c);  // Detach + Attach, contacts kept
    BulletPtr<btCollisionShape> BuildShape(Collider* c);
    void UpdateBodyShape(Rigidbody* b);  // after children changed: mass properties, filter, AABB
    void ApplyBodySettings(Rigidbody* b);
    // Takes the body out of Bullet and frees it and its compound: the one way a body leaves.
    void DropBody(Rigidbody* b);
    // Sleeping bodies are woken by whatever can set them moving: one body, or all after a change of the static
    // level (a dozen bodies: cheaper than finding the ones touching it).
    void Wake(Rigidbody* b);
    void WakeAll();
    void UpdateColliderFilter(Collider* c);
    void UpdateBodyFilter(Rigidbody* b);
    void BodyFilter(const Rigidbody* b, std::uint32_t& group, std::uint32_t& mask) const;
    // O(1) removal from one of the lists; every member keeps its index in worldIndex_.
    template <class T>
    static void SwapRemove(std::vector<T*>& list, T* item) {
        const int i = item->worldIndex_;
        T* last = list.back();
        list[i] = last;
        last->worldIndex_ = i;
        list.pop_back();
        item->worldIndex_ = -1;
    }
    static std::uint32_t LayerBit(const Component* c);
    void PlaceOwnObject(Collider* c);  // own Bullet object to the collider's transform pose
    void PlaceBodyChild(Collider* c);  // child pose relative to its body, from the transforms
    void TeleportBody(Rigidbody* b);
    void SyncCollider(Collider* c);
    void SyncFields();  // fields written directly since the last step
    void MakeJoint(HingeJoint* j);
    void BreakJoint(HingeJoint* j);
    void BreakJointsOf(Rigidbody* b);
    void PrepareJoints();
    void ApplyMotions(float dt);
    void WriteBack();
    void RememberSynced();

    Vector3 gravity_{0, -9.81f, 0};
    std::uint32_t layerMasks_[32];
    bool queriesHitTriggers_ = true;
    bool autoSyncTransforms_ = true;
    unsigned long long syncedChangeCount_ = ~0ull;
    long long stepCount_ = 0;

    std::vector<Collider*> colliders_;
    std::vector<Collider*> triggers_;  // the triggers among colliders_ (contact tests per step)
    std::vector<Rigidbody*> bodies_;
    std::vector<HingeJoint*> joints_;

    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btOverlapFilterCallback> pairFilter_;  // outlives the broadphase's pair cache
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<ContactTracker> contacts_;
    // Query shapes, reused by every overlap query.
    std::unique_ptr<btSphereShape> querySphere_;
    std::unique_ptr<btCapsuleShape> queryCapsule_;
    std::unique_ptr<btCollisionObject> queryObject_;
};

}  // namespace engine
