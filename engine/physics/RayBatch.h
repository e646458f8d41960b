#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"

class btCollisionObject;

namespace engine {

// One collider object a batch may meet, with its broadphase box and its nearest distance to the batch's
// centre.
struct RayCandidate {
    btCollisionObject* object = nullptr;
    Vector3 min, max;
    float nearest = 0;  // [Units: world]
    // A plain convex collider well around the centre: a ray starting there never reports it, so rays from
    // the centre skip it (a scan's rays all start inside their own character).
    bool holdsCentre = false;
};

// Many rays cast from about one place against a world that does not change meanwhile (a vision cone's fan):
// the colliders they can meet are gathered once from the broadphase, nearest first, and each ray then tests
// only those, stopping at the first one farther than its hit. Each ray gives what Physics::Raycast gives; a
// ray that leaves the gathered box is handed to Physics::Raycast.
//
// Gather syncs transforms as a query does (unless autoSyncTransforms() is off); nothing syncs between the
// batch's rays, so keep them together, with no moves in between.
class RayBatch {
public:
    // The colliders on the mask whose broadphase boxes touch the box [min, max]; `centre` is where most rays
    // start. Reuses the batch's storage.
    void Gather(const Vector3& min, const Vector3& max, const Vector3& centre, std::uint32_t layerMask,
                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Forgets the gathered colliders: until the next Gather every ray finds nothing.
    void Clear() {
        candidates_.clear();
        layerMask_ = 0;
        gathered_ = false;
    }
    int size() const { return static_cast<int>(candidates_.size()); }
    // Whether the segment lies inside the gathered box, so the batch answers it by itself.
    bool Covers(const Vector3& origin, const Vector3& direction, float maxDistance) const;

    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance);
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance);

private:
    bool Cast(const Vector3& origin, const Vector3& direction, RaycastHit* hit, float maxDistance);

    std::vector<RayCandidate> candidates_;
    Vector3 min_, max_, centre_;
    std::uint32_t layerMask_ = 0;
    QueryTriggerInteraction triggers_ = QueryTriggerInteraction::UseGlobal;
    bool gathered_ = false;
};

}  // namespace engine
