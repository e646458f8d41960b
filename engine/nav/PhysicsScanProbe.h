#pragma once
#include <cstdint>

#include "engine/nav/GridGraph.h"

namespace engine {

// Answers a grid scan from the physics world: the ground test is the closest
// hit of a downward ray against the ground layers, the obstacle test an overlap
// of an upright capsule (or sphere) against the obstacle layers. Triggers never
// count as ground or obstacle (item pick-ups and water spots are triggers).
class PhysicsScanProbe : public GridScanProbe {
public:
    // [wu] the obstacle shape starts this far above the ground hit, so the floor
    // under a node never touches it even when the floor is on an obstacle layer.
    static constexpr float kLift = 0.05f;

    bool Ground(const Vector3& from, float maxDistance, uint32_t groundMask, Vector3& hit) override;
    bool Blocked(const Vector3& foot, float diameter, float height, bool sphere, uint32_t obstacleMask) override;
};

}  // namespace engine
