#pragma once
#include "engine/math/Vector3.h"

namespace Tamblewick {

// The two points an edge search narrowed down to; a side never narrowed stays the zero vector.
struct EdgeInfo {
    engine::Vector3 pointA;
    engine::Vector3 pointB;

    EdgeInfo() = default;
    EdgeInfo(const engine::Vector3& a, const engine::Vector3& b) : pointA(a), pointB(b) {}
};

}  // namespace Tamblewick
