#pragma once
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/nav/AStarSearch.h"

namespace engine {

// A finished path request as handed to a requester's callback.
//
// The buffer belongs to the requester and is refilled by its next result, so a
// caller that wants to keep the points past that copies them (or keeps reading
// PathRequester::lastPath(), which is always the newest result).
struct Path {
    PathStatus status = PathStatus::NoStart;
    // World points, start node first, goal node (or the reachable node closest
    // to the goal when Partial) last; smoothed by the requester's settings.
    // Empty when there is no start node, no live Pathfinder or no scan.
    std::vector<Vector3> vectorPath;
    float length = 0.0f;  // [wu] along vectorPath as delivered (after smoothing)
    int expanded = 0;     // nodes the search closed (diagnostics)

    // Nothing to follow: callers treat it as "stay put".
    bool error() const { return vectorPath.empty(); }
    bool complete() const { return status == PathStatus::Complete && !vectorPath.empty(); }
};

}  // namespace engine
