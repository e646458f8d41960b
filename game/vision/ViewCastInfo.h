#pragma once
#include "engine/math/Vector3.h"

namespace Tamblewick {

// One view ray of a vision cone: what it hit (or its far end), how far, at which world yaw.
struct ViewCastInfo {
    bool hit = false;
    engine::Vector3 point;
    float distance = 0;
    float angle = 0;  // world yaw [Units: deg]

    ViewCastInfo() = default;
    ViewCastInfo(bool hit_, const engine::Vector3& point_, float distance_, float angle_)
        : hit(hit_), point(point_), distance(distance_), angle(angle_) {}
};

}  // namespace Tamblewick
