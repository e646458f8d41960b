#include "engine/nav/AStarSearch.h"

#include <algorithm>
#include <cmath>

#include "engine/nav/GridGraph.h"

namespace engine {

namespace {
constexpr double kSqrt2 = 1.41421356237309504880;
// [wu] height change between steps that still counts as the same direction;
// ground hits on one floor agree far closer than this.
constexpr float kSlopeTolerance = 1e-3f;
}  // namespace

AStarSearch::AStarSearch(const GridGraph& graph) : graph_(graph) { Prepare(); }

void AStarSearch::Prepare() {
    const size_t n = static_cast<size_t>(graph_.NodeCount());
    if (records_.size() == n) return;
    // Only when the graph changes size (a new level); never per query.
    records_.assign(n, Record{});
    heap_.assign(n, -1);
    nodePath_.clear();
    nodePath_.reserve(n);
    generation_ = 0;
}

double AStarSearch::Heuristic(int node, int goalX, int goalZ) const {
    const int w = graph_.Width();
    const int dx = std::abs(node % w - goalX);
    const int dz = std::abs(node / w - goalZ);
    const int lo = std::min(dx, dz), hi = std::max(dx, dz);
    return (static_cast<double>(hi - lo) + kSqrt2 * static_cast<double>(lo)) * static_cast<double>(graph_.BuiltNodeSize());
}

// Lower f first; on equal f the deeper node, which tends to reach the goal
// with fewer expansions on open ground.
bool AStarSearch::Before(int a, int b) const {
    const Record& ra = records_[a];
    const Record& rb = records_[b];
    return ra.f < rb.f || (ra.f == rb.f && ra.g > rb.g);
}

void AStarSearch::HeapUp(int pos) {
    const int node = heap_[pos];
    while (pos > 0) {
        const int parent = (pos - 1) / 2;
        if (!Before(node, heap_[parent])) break;
        heap_[pos] = heap_[parent];
        records_[heap_[pos]].heapIndex = pos;
        pos = parent;
    }
    heap_[pos] = node;
    records_[node].heapIndex = pos;
}

void AStarSearch::HeapDown(int pos) {
    const int node = heap_[pos];
    for (;;) {
        int child = 2 * pos + 1;
        if (child >= heapSize_) break;
        if (child + 1 < heapSize_ && Before(heap_[child + 1], heap_[child])) ++child;
        if (!Before(heap_[child], node)) break;
        heap_[pos] = heap_[child];
        records_[heap_[pos]].heapIndex = pos;
        pos = child;
    }
    heap_[pos] = node;
    records_[node].heapIndex = pos;
}

void AStarSearch::HeapPush(int node) {
    heap_[heapSize_] = node;
    HeapUp(heapSize_++);
}

int AStarSearch::HeapPop() {
    const int top = heap_[0];
    records_[top].heapIndex = -1;
    if (--heapSize_ > 0) {
        heap_[0] = heap_[heapSize_];
        HeapDown(0);
    }
    return top;
}

PathResult AStarSearch::Search(int startNode, int goalNode) {
    Prepare();
    nodePath_.clear();
    PathResult result;
    const int count = graph_.NodeCount();
    if (startNode < 0 || startNode >= count || !graph_.Node(startNode).walkable) return result;

    if (++generation_ == 0) {
        // Wrapped after 2^32 queries: old marks could alias the new generation.
        for (Record& r : records_) r.generation = 0;
        generation_ = 1;
    }
    const int w = graph_.Width();
    const bool goalValid = goalNode >= 0 && goalNode < count;
    const int goalX = goalValid ? goalNode % w : startNode % w;
    const int goalZ = goalValid ? goalNode / w : startNode / w;
    const double straight = graph_.BuiltNodeSize();
    const double diagonal = straight * kSqrt2;
    int offset[8];
    for (int d = 0; d < 8; ++d) offset[d] = GridGraph::kDirX[d] + GridGraph::kDirZ[d] * w;

    heapSize_ = 0;
    Record& s = records_[startNode];
    s.g = 0.0;
    s.f = Heuristic(startNode, goalX, goalZ);
    s.parent = -1;
    s.generation = generation_;
    HeapPush(startNode);

    int best = startNode;
    double bestH = s.f;
    double bestG = 0.0;
    int end = -1;
    while (heapSize_ > 0) {
        const int cur = HeapPop();
        ++result.expanded;
        if (cur == goalNode) {
            end = cur;
            break;
        }
        const Record& rc = records_[cur];
        const double g = rc.g;
        const double h = rc.f - g;
        if (h < bestH || (h == bestH && g < bestG)) {
            best = cur;
            bestH = h;
            bestG = g;
        }
        const uint8_t links = graph_.Node(cur).connections;
        for (int d = 0; d < 8; ++d) {
            if (!((links >> d) & 1u)) continue;
            const int nb = cur + offset[d];
            const double ng = g + (d < 4 ? straight : diagonal);
            Record& rn = records_[nb];
            if (rn.generation != generation_) {
                rn.generation = generation_;
                rn.g = ng;
                rn.f = ng + Heuristic(nb, goalX, goalZ);
                rn.parent = cur;
                HeapPush(nb);
            } else if (rn.heapIndex >= 0 && ng < rn.g) {
                // Still open: cheaper way in. Closed nodes stay closed, the
                // octile heuristic being consistent with these move costs.
                rn.f += ng - rn.g;
                rn.g = ng;
                rn.parent = cur;
                HeapUp(rn.heapIndex);
            }
        }
    }

    result.status = end >= 0 ? PathStatus::Complete : PathStatus::Partial;
    if (end < 0) end = best;
    result.startNode = startNode;
    result.endNode = end;
    result.length = records_[end].g;
    for (int n = end; n >= 0; n = records_[n].parent) nodePath_.push_back(n);
    std::reverse(nodePath_.begin(), nodePath_.end());
    return result;
}

void AStarSearch::WritePoints(std::vector<Vector3>& out, PathPoints points) const {
    out.clear();
    const size_t n = nodePath_.size();
    if (n == 0) return;
    out.push_back(graph_.Node(nodePath_[0]).position);
    for (size_t i = 1; i + 1 < n; ++i) {
        if (points == PathPoints::Corners) {
            const int w = graph_.Width();
            const int prev = nodePath_[i - 1], cur = nodePath_[i], next = nodePath_[i + 1];
            const bool sameStep = cur % w - prev % w == next % w - cur % w && cur / w - prev / w == next / w - cur / w;
            const float dy1 = graph_.Node(cur).position.y - graph_.Node(prev).position.y;
            const float dy2 = graph_.Node(next).position.y - graph_.Node(cur).position.y;
            if (sameStep && std::fabs(dy1 - dy2) <= kSlopeTolerance) continue;
        }
        out.push_back(graph_.Node(nodePath_[i]).position);
    }
    if (n > 1) out.push_back(graph_.Node(nodePath_[n - 1]).position);
}

PathResult AStarSearch::FindPath(const Vector3& from, const Vector3& to, std::vector<Vector3>& out, PathPoints points) {
    const int start = graph_.NearestNodeIndex(from, true);
    const int goal = graph_.NearestNodeIndex(to, true);
    const PathResult result = Search(start, goal);
    WritePoints(out, points);
    return result;
}

}  // namespace engine
