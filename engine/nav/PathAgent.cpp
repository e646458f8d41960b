#include "engine/nav/PathAgent.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/nav/Path.h"
#include "engine/nav/PathRequester.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {
// Braking never drops below this share of speed, or the last few centimetres take forever.
constexpr float kMinSlowdownFactor = 0.2f;
// Paths on these maps stay well below this many points after smoothing.
constexpr size_t kPathReserve = 256;

Vector3 Flat(const Vector3& v) { return {v.x, 0.0f, v.z}; }
float FlatDistance(const Vector3& a, const Vector3& b) { return Flat(b - a).magnitude(); }

// Parameter of p projected on segment a-b in the ground plane (0 at a, 1 at b), unclamped.
float FlatProjection(const Vector3& p, const Vector3& a, const Vector3& b) {
    const Vector3 ab = Flat(b - a);
    const float lenSq = ab.sqrMagnitude();
    return lenSq > 1e-12f ? Vector3::Dot(Flat(p - a), ab) / lenSq : 1.0f;
}

float FlatDistanceToSegment(const Vector3& p, const Vector3& a, const Vector3& b) {
    const float t = Mathf::Clamp01(FlatProjection(p, a, b));
    return FlatDistance(p, Vector3::LerpUnclamped(a, b, t));
}
}  // namespace

PathAgent::PathAgent() = default;
PathAgent::~PathAgent() = default;

void PathAgent::Awake() {
    requester_ = GetComponent<PathRequester>();
    if (!requester_) requester_ = gameObject()->AddComponent<PathRequester>();
    body_ = GetComponent<Rigidbody>();
    path_.reserve(kPathReserve);
    toEnd_.reserve(kPathReserve);
}

void PathAgent::OnDisable() {
    if (PathRequester* r = requester_.get()) r->CancelCurrentPath();
    requestedOnce_ = false;  // plan again at once when re-enabled
    hasLastPosition_ = false;
    velocity_ = desiredVelocity_ = Vector3::zero();
}

void PathAgent::OnDestroy() {
    // The pending callback points at this agent.
    if (PathRequester* r = requester_.get()) r->CancelCurrentPath();
}

void PathAgent::SetDestination(const Vector3& p) {
    destination_ = p;
    hasDestination_ = true;
    if (!requestedOnce_ || Vector3::Distance(p, requestedDestination_) > kRepathMoveDistance) destinationMoved_ = true;
}

Vector3 PathAgent::CurrentPosition() const { return transform()->position(); }

float PathAgent::remainingDistance() const {
    if (!hasPath_) return std::numeric_limits<float>::infinity();
    return FlatDistance(CurrentPosition(), path_[waypoint_]) + toEnd_[waypoint_];
}

bool PathAgent::reachedEndOfPath() const { return hasPath_ && remainingDistance() <= endReachedDistance; }

void PathAgent::SearchPath() {
    PathRequester* r = requester_.get();
    if (!hasDestination_ || !r || !isActiveAndEnabled() || !r->isActiveAndEnabled()) return;
    // Capturing only `this` keeps the callback inside std::function's small buffer: no allocation per request.
    r->StartPath(CurrentPosition(), destination_, [this](const Path& p) { OnPathComplete(p); });
    requestedDestination_ = destination_;
    requestedOnce_ = true;
    destinationMoved_ = false;
    sinceRequest_ = 0.0f;
}

void PathAgent::Teleport(const Vector3& p) {
    transform()->SetPosition(p);  // physics re-syncs a body to its moved transform
    if (Rigidbody* rb = body_.get()) rb->SetVelocity(Vector3::zero());
    hasPath_ = false;
    path_.clear();
    toEnd_.clear();
    waypoint_ = 0;
    hasLastPosition_ = false;
    velocity_ = desiredVelocity_ = Vector3::zero();
    if (canSearch) SearchPath();
}

void PathAgent::OnPathComplete(const Path& p) {
    lastPathComplete_ = p.complete();
    if (p.error()) {
        hasPath_ = false;
        path_.clear();
        toEnd_.clear();
        waypoint_ = 0;
        return;
    }
    path_.assign(p.vectorPath.begin(), p.vectorPath.end());
    const int n = static_cast<int>(path_.size());
    toEnd_.resize(path_.size());
    toEnd_[n - 1] = 0.0f;
    for (int i = n - 2; i >= 0; --i) toEnd_[i] = toEnd_[i + 1] + FlatDistance(path_[i], path_[i + 1]);
    hasPath_ = true;

    // The agent kept moving while the search waited: resume at the closest
    // segment near the start, not at the start node behind it. Only the first
    // stretch is searched, so a path that doubles back past a wall cannot
    // capture the agent on its far leg.
    waypoint_ = 0;
    if (n < 2) return;
    const Vector3 pos = CurrentPosition();
    const float reach = FlatDistance(pos, path_[0]) + 2.0f * std::max(pickNextWaypointDist, 1.0f);
    float best = std::numeric_limits<float>::infinity();
    int bestSegment = 0;
    for (int i = 0; i + 1 < n && toEnd_[0] - toEnd_[i] <= reach; ++i) {
        const float d = FlatDistanceToSegment(pos, path_[i], path_[i + 1]);
        if (d < best) {
            best = d;
            bestSegment = i;
        }
    }
    waypoint_ = bestSegment == 0 && FlatProjection(pos, path_[0], path_[1]) <= 0.0f ? 0 : bestSegment + 1;
}

void PathAgent::FixedUpdate() {
    if (body_) Tick(Time::fixedDeltaTime());
}

void PathAgent::Update() {
    if (!body_) Tick(Time::deltaTime());
}

void PathAgent::Tick(float dt) {
    if (!(dt > 0.0f)) return;
    const Vector3 pos = CurrentPosition();
    velocity_ = hasLastPosition_ ? (pos - lastPosition_) / dt : Vector3::zero();
    lastPosition_ = pos;
    hasLastPosition_ = true;

    sinceRequest_ += dt;
    if (canSearch && hasDestination_) {
        bool due = !requestedOnce_ || (destinationMoved_ && sinceRequest_ >= kMinRepathInterval);
        // Standing at the end of a complete path to a destination that stayed put, a re-plan learns nothing.
        if (!due && sinceRequest_ >= repathRate) due = !(lastPathComplete_ && reachedEndOfPath());
        if (due) SearchPath();
    }

    desiredVelocity_ = Vector3::zero();
    if (!hasPath_) return;
    const int n = static_cast<int>(path_.size());
    while (waypoint_ < n - 1) {
        const bool close = FlatDistance(pos, path_[waypoint_]) < pickNextWaypointDist;
        const bool passed = waypoint_ > 0 && FlatProjection(pos, path_[waypoint_ - 1], path_[waypoint_]) >= 1.0f;
        if (!close && !passed) break;
        ++waypoint_;
    }
    const Vector3& target = path_[waypoint_];
    const Vector3 to = Flat(target - pos);
    const float d = to.magnitude();
    const float remaining = d + toEnd_[waypoint_];
    if (remaining <= endReachedDistance || d < 1e-4f) return;

    float sp = std::max(speed, 0.0f);
    if (slowdownDistance > 0.0f && remaining < slowdownDistance)
        sp *= std::max(remaining / slowdownDistance, kMinSlowdownFactor);
    const Vector3 dir = to / d;
    desiredVelocity_ = dir * sp;
    if (!canMove) return;

    // Never past the last point in one step.
    const float stepLength = waypoint_ == n - 1 ? std::min(sp * dt, d) : sp * dt;
    Vector3 next = pos + dir * stepLength;
    Rigidbody* rb = body_.get();
    if (rb && !rb->isKinematic && rb->useGravity) {
        // MovePosition replaces the body's velocity for the step: keep its own fall in the target.
        next.y = pos.y + rb->velocity().y * dt;
    } else {
        // Height from the path, along the segment being walked.
        const Vector3& from = waypoint_ > 0 ? path_[waypoint_ - 1] : target;
        next.y = Mathf::LerpUnclamped(from.y, target.y, Mathf::Clamp01(FlatProjection(next, from, target)));
    }

    const Vector3 f = transform()->forward();
    const float yaw = std::atan2(f.x, f.z) * Mathf::Rad2Deg;
    const float want = std::atan2(dir.x, dir.z) * Mathf::Rad2Deg;
    const float turn = std::max(rotationSpeed, 0.0f) * dt;
    const float newYaw = yaw + Mathf::Clamp(Mathf::DeltaAngle(yaw, want), -turn, turn);
    const Quaternion rotation = Quaternion::Euler(0.0f, newYaw, 0.0f);

    if (rb) {
        rb->MovePosition(next);
        rb->MoveRotation(rotation);
    } else {
        transform()->SetPositionAndRotation(next, rotation);
    }
}

ENGINE_COMPONENT(PathAgent) {
    type.Field("speed", &PathAgent::speed)
        .Field("rotationSpeed", &PathAgent::rotationSpeed)
        .Field("canMove", &PathAgent::canMove)
        .Field("canSearch", &PathAgent::canSearch)
        .Field("repathRate", &PathAgent::repathRate)
        .Field("endReachedDistance", &PathAgent::endReachedDistance)
        .Field("slowdownDistance", &PathAgent::slowdownDistance)
        .Field("pickNextWaypointDist", &PathAgent::pickNextWaypointDist);
}

}  // namespace engine
