/*
 * Answers a group of rays from one list of candidate colliders collected for a box. Gather stores
 * the query settings and fills the list; both Raycast forms then go through Cast, where Covers
 * decides between that list and a full world query.
 */
#include "engine/physics/RayBatch.h"

#include <cmath>

#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
bool Inside(const Vector3& p, const Vector3& min, const Vector3& max) {
    return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y && p.z <= max.z;
}
}  // namespace

void RayBatch::Gather(const Vector3& min, const Vector3& max, const Vector3& centre, std::uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
    min_ = min;
    max_ = max;
    centre_ = centre;
    layerMask_ = layerMask;
    triggers_ = triggers;
    gathered_ = true;
    PhysicsWorld::Get().GatherRayCandidates(min, max, centre, layerMask, candidates_);
}

bool RayBatch::Covers(const Vector3& origin, const Vector3& direction, float maxDistance) const {
    if (!gathered_) return false;
    const float len = direction.magnitude();
    // Written as a negated comparison so that a NaN length is refused too.
    if (!(len > 1e-12f) || !std::isfinite(maxDistance)) return false;
    // The box is convex, so both ends inside put the whole segment inside. The direction need not
    // be unit length: (0, 0, 2) with distance 10 is scaled by 5.
    return Inside(origin, min_, max_) && Inside(origin + direction * (maxDistance / len), min_, max_);
}

bool RayBatch::Cast(const Vector3& origin, const Vector3& direction, RaycastHit* hit, float maxDistance) {
    PhysicsWorld& world = PhysicsWorld::Get();
    if (!Covers(origin, direction, maxDistance))
        return world.Raycast(origin, direction, hit, maxDistance, layerMask_, triggers_);
    return world.RaycastAmong(candidates_, centre_, origin, direction, hit, maxDistance, layerMask_, triggers_);
}

bool RayBatch::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance) {
    // Reset first so that a reused hit does not carry its old collider into a miss.
    hit = RaycastHit{};
    return Cast(origin, direction, &hit, maxDistance);
}

bool RayBatch::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance) {
    return Cast(origin, direction, nullptr, maxDistance);
}

}  // namespace engine
