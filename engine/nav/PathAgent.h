#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {

class PathRequester;
class Rigidbody;
struct Path;

// Walks its object along paths to a destination on the live Pathfinder's
// graph. Plans through the PathRequester on the same object (added when
// missing; the agent owns its requests), re-plans when the destination moves
// or every repathRate seconds, and steers at the next waypoint on the ground
// plane, turning (yaw only) towards where it goes.
//
// With a Rigidbody it moves in FixedUpdate through Rigidbody::MovePosition, so
// it collides and pushes doors; a dynamic body with gravity keeps its own
// vertical motion (falls, is lifted by slopes). Without one it sets the
// transform in Update. Kinematic and transform-moved agents take the path's
// height (the object's pivot is its feet).
class PathAgent : public Component {
public:
    // ---- editor fields
    float speed = 5.0f;                 // [wu/s] top speed [Limit: >= 0]
    float rotationSpeed = 360.0f;       // [deg/s] turn rate towards the movement direction [Limit: >= 0]
    bool canMove = true;                // false: stands still but keeps planning and its path
    bool canSearch = true;              // false: plans only on SearchPath()
    float repathRate = 0.5f;            // [s] re-plan at least this often while a destination is set [Limit: > 0]
    float endReachedDistance = 0.2f;    // [wu] path end counts as reached within this distance [Limit: >= 0]
    float slowdownDistance = 0.6f;      // [wu] brake over this distance before the end; 0 = no braking
    float pickNextWaypointDist = 1.0f;  // [wu] switch to the next waypoint within this distance [Limit: > 0]

    // [wu] a destination change smaller than this does not trigger a re-plan.
    static constexpr float kRepathMoveDistance = 0.25f;
    // [s] destination moves re-plan at most this often (a pet chasing a running player).
    static constexpr float kMinRepathInterval = 0.1f;

    PathAgent();
    ~PathAgent() override;

    void SetDestination(const Vector3& p);
    const Vector3& destination() const { return destination_; }
    bool hasDestination() const { return hasDestination_; }

    // A path (at least one point) is being followed.
    bool hasPath() const { return hasPath_; }
    // Within endReachedDistance of the current path's end (which is the
    // reachable node closest to the destination when the goal is cut off).
    bool reachedEndOfPath() const;
    // [wu] along the path from the agent to its end on the ground plane;
    // infinity without a path.
    float remainingDistance() const;
    // [wu/s] how the agent actually moved over the last update.
    const Vector3& velocity() const { return velocity_; }
    // [wu/s] where it wants to go now, before canMove and collisions (ground plane).
    const Vector3& desiredVelocity() const { return desiredVelocity_; }
    // The points being followed (smoothed, world space).
    const std::vector<Vector3>& path() const { return path_; }

    // Asks for a new path from here to the destination now; nothing without a destination.
    void SearchPath();
    // Jumps to p, drops the current path and re-plans from there.
    void Teleport(const Vector3& p);

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    void FixedUpdate() override;
    void Update() override;

private:
    void Tick(float dt);
    void OnPathComplete(const Path& p);
    Vector3 CurrentPosition() const;

    Ref<PathRequester> requester_;
    Ref<Rigidbody> body_;
    Vector3 destination_;
    bool hasDestination_ = false;
    Vector3 requestedDestination_;
    bool requestedOnce_ = false;
    bool destinationMoved_ = false;
    bool lastPathComplete_ = false;
    float sinceRequest_ = 0.0f;  // [s]

    std::vector<Vector3> path_;
    std::vector<float> toEnd_;  // [wu] ground-plane length from point i to the end
    int waypoint_ = 0;
    bool hasPath_ = false;

    Vector3 velocity_;
    Vector3 desiredVelocity_;
    Vector3 lastPosition_;
    bool hasLastPosition_ = false;
};

}  // namespace engine
