/*
 * Each scan question becomes one physics query with no state between calls: Ground yields the
 * point a node stands on, and Blocked builds its test shape upward from a foot point.
 */
#include "engine/nav/PhysicsScanProbe.h"

#include <algorithm>

#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

bool PhysicsScanProbe::Ground(const Vector3& from, float maxDistance, uint32_t groundMask, Vector3& hit) {
    RaycastHit h;
    if (!Physics::Raycast(from, Vector3::down(), h, maxDistance, groundMask, QueryTriggerInteraction::Ignore))
        return false;
    // Written only on success, so after a miss the caller's `hit` is unchanged.
    hit = h.point;
    return true;
}

bool PhysicsScanProbe::Blocked(const Vector3& foot, float diameter, float height, bool sphere, uint32_t obstacleMask) {
    if (obstacleMask == 0) return false;
    const float radius = std::max(diameter * 0.5f, 0.0f);
    const Vector3 base = foot + Vector3::up() * kLift;
    if (sphere) return Physics::CheckSphere(base + Vector3::up() * (height * 0.5f), radius, obstacleMask);
    // Total height includes the caps; a capsule shorter than its width is a sphere.
    const float core = std::max(height - 2.0f * radius, 0.0f);
    // Diameter 1 and height 2 give radius 0.5 and core 1, so the cap centres sit 0.5 and 1.5 above
    // base and the shape spans 0 to 2. At height 0.6 the core is 0 and both centres sit at 0.3.
    const Vector3 p0 = base + Vector3::up() * (height > 2.0f * radius ? radius : height * 0.5f);
    return Physics::CheckCapsule(p0, p0 + Vector3::up() * core, radius, obstacleMask);
}

}  // namespace engine
