#include "engine/nav/AStarSearch.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/nav/GridGraph.h"

namespace engine {

namespace {
constexpr double kSqrt2 = 1.41421356237309504880;
// [wu] height change between steps that still counts as the same direction;
// ground hits on one floor agree far closer than this.
constexpr float kSlopeTolerance = 1e-3f;

// Axis directions beside a straight one (bits of a connection mask).
constexpr uint8_t kSides[4] = {(1u << 1) | (1u << 3), (1u << 0) | (1u << 2), (1u << 1) | (1u << 3),
                               (1u << 0) | (1u << 2)};
// Diagonal made of straight directions a and b (a along one axis, b the other).
constexpr int8_t kDiagonalOf[4][4] = {{-1, 4, -1, 7}, {4, -1, 5, -1}, {-1, 5, -1, 6}, {7, -1, 6, -1}};
// Straight parts of a diagonal direction: along x, along z.
constexpr int kPartX[8] = {0, 0, 0, 0, 0, 2, 2, 0};
constexpr int kPartZ[8] = {0, 0, 0, 0, 1, 1, 3, 3};
constexpr int kReverse[8] = {2, 3, 0, 1, 6, 7, 4, 5};
// A jump-point expansion costs one expansion of the budget, plus one for every
// this many nodes its straight scans step over (they cost a few loads each).
constexpr int kScansPerExpansion = 16;

double Cost(int32_t straight, int32_t diagonal) {
    return static_cast<double>(straight) + static_cast<double>(diagonal) * kSqrt2;
}
}  // namespace

AStarSearch::AStarSearch(const GridGraph& graph) : graph_(graph) { Prepare(); }

void AStarSearch::Prepare() {
    const size_t n = static_cast<size_t>(graph_.NodeCount());
    if (records_.size() != n) {
        // Only when the graph changes size (a new level); never per query.
        records_.assign(n, Record{});
        heap_.assign(n, OpenEntry{0.0, 0.0f, -1});
        nodePath_.clear();
        nodePath_.reserve(n);
        links_.resize(n);
        generation_ = 0;
        linksValid_ = false;
    }
    if (!linksValid_ || linksVersion_ != graph_.Version()) {
        // Once per scan: the search reads one byte per node instead of a whole node.
        for (size_t i = 0; i < n; ++i) links_[i] = graph_.Node(static_cast<int>(i)).connections;
        linksVersion_ = graph_.Version();
        linksValid_ = true;
    }
}

// Octile distance to the goal as straight and diagonal moves.
inline void AStarSearch::Heuristic(int x, int z, int32_t& straight, int32_t& diagonal) const {
    const int dx = std::abs(x - goalX_);
    const int dz = std::abs(z - goalZ_);
    diagonal = std::min(dx, dz);
    straight = std::max(dx, dz) - diagonal;
}

// [cells] the same as one number.
inline double AStarSearch::Heuristic(int x, int z) const {
    int32_t s, d;
    Heuristic(x, z, s, d);
    return Cost(s, d);
}

// f is summed in whole counts before the one conversion: g + h added as
// doubles differs in the last bits between ways of equal cost.
inline AStarSearch::OpenEntry AStarSearch::Entry(int node, int x, int z, int32_t straight, int32_t diagonal) const {
    int32_t hs, hd;
    Heuristic(x, z, hs, hd);
    return {Cost(straight + hs, diagonal + hd), static_cast<float>(Cost(hs, hd)), node};
}

// Lower f first; on equal f the smaller h (the deeper node), which heads
// straight for the goal on open ground instead of widening the front.
inline bool AStarSearch::Before(const OpenEntry& a, const OpenEntry& b) {
    return a.f < b.f || (a.f == b.f && a.h < b.h);
}

inline void AStarSearch::HeapUp(int pos, OpenEntry e) {
    while (pos > 0) {
        const int parent = (pos - 1) / 2;
        const OpenEntry& p = heap_[parent];
        if (!(e.f < p.f || (e.f == p.f && e.h < p.h))) break;
        heap_[pos] = p;
        records_[p.node].heapIndex = pos;
        pos = parent;
    }
    heap_[pos] = e;
    records_[e.node].heapIndex = pos;
}

// Pops move the hole left at the top down to a leaf along the smaller
// children, then sift the last entry up from there: it belongs near the
// bottom, so this takes about half the comparisons of sifting it down.
inline void AStarSearch::HeapDown(int pos, OpenEntry e) {
    for (;;) {
        int child = 2 * pos + 1;
        if (child >= heapSize_) break;
        if (child + 1 < heapSize_) {
            const OpenEntry& a = heap_[child];
            const OpenEntry& b = heap_[child + 1];
            if (b.f < a.f || (b.f == a.f && b.h < a.h)) ++child;
        }
        heap_[pos] = heap_[child];
        records_[heap_[pos].node].heapIndex = pos;
        pos = child;
    }
    HeapUp(pos, e);
}

inline void AStarSearch::HeapPush(const OpenEntry& e) { HeapUp(heapSize_++, e); }

inline int AStarSearch::HeapPop() {
    const int top = heap_[0].node;
    records_[top].heapIndex = -1;
    if (--heapSize_ > 0) HeapDown(0, heap_[heapSize_]);
    return top;
}

// Of the nodes a expansion opens, the best may go straight to being expanded
// next, skipping a push and a pop: on open ground that is nearly every node.
inline void AStarSearch::Offer(const OpenEntry& e) {
    if (!hasNext_) {
        next_ = e;
        hasNext_ = true;
    } else if (Before(e, next_)) {
        HeapPush(next_);
        next_ = e;
    } else {
        HeapPush(e);
    }
}

// After an expansion: the held node is next only if nothing on the heap comes first.
inline void AStarSearch::SettleNext() {
    if (hasNext_ && heapSize_ > 0 && Before(heap_[0], next_)) {
        HeapPush(next_);
        hasNext_ = false;
    }
}

inline void AStarSearch::Relax(int nb, int x, int z, int32_t straight, int32_t diagonal, int parent, int dir) {
    Record& r = records_[nb];
    if (r.generation != generation_) {
        r.generation = generation_;
        r.straight = straight;
        r.diagonal = diagonal;
        r.parent = parent;
        r.dir = static_cast<int8_t>(dir);
        r.heapIndex = -2;  // not on the heap yet: it may be expanded next without ever going there
        Offer(Entry(nb, x, z, straight, diagonal));
        return;
    }
    // Closed nodes stay closed: the octile heuristic is consistent with these moves.
    if (r.heapIndex < 0 || Cost(straight, diagonal) >= Cost(r.straight, r.diagonal)) return;
    r.straight = straight;
    r.diagonal = diagonal;
    r.parent = parent;
    r.dir = static_cast<int8_t>(dir);
    HeapUp(r.heapIndex, Entry(nb, x, z, straight, diagonal));
}

inline void AStarSearch::ExpandNeighbours(int cur) {
    const Record rc = records_[cur];
    const int x = cur % width_, z = cur / width_;
    // The way back leads to a closed node.
    const unsigned back = rc.dir < 0 ? 0u : 1u << kReverse[rc.dir];
    for (unsigned m = links_[cur] & ~back; m != 0; m &= m - 1) {
        const int d = __builtin_ctz(m);
        const bool straight = d < 4;
        Relax(cur + offset_[d], x + GridGraph::kDirX[d], z + GridGraph::kDirZ[d], rc.straight + (straight ? 1 : 0),
              rc.diagonal + (straight ? 0 : 1), cur, d);
    }
}

// Moving along an axis, a node is a jump point when a side neighbour opens up
// that the node behind it could not reach: the only optimal way there turns here.
inline int AStarSearch::JumpStraight(int from, int dir, int& steps) {
    const uint8_t sides = kSides[dir];
    const uint8_t bit = static_cast<uint8_t>(1u << dir);
    const int step = offset_[dir];
    int cur = from;
    uint8_t c = links_[cur];
    int n = 0;
    for (;;) {
        if (!(c & bit)) {
            scanned_ += n;
            return -1;
        }
        const int next = cur + step;
        ++n;
        const uint8_t nc = links_[next];
        if (next == goal_ || (nc & ~c & sides)) {
            scanned_ += n;
            steps = n;
            return next;
        }
        cur = next;
        c = nc;
    }
}

// Without corner cutting a diagonal move has no forced neighbours: a node is a
// jump point when one of its two straight scans finds one.
inline int AStarSearch::JumpDiagonal(int from, int dir, int& steps) {
    const uint8_t bit = static_cast<uint8_t>(1u << dir);
    const int step = offset_[dir];
    int cur = from;
    int n = 0;
    for (;;) {
        if (!(links_[cur] & bit)) {
            scanned_ += n;
            return -1;
        }
        const int next = cur + step;
        ++n;
        int unused;
        if (next == goal_ || JumpStraight(next, kPartX[dir], unused) >= 0 ||
            JumpStraight(next, kPartZ[dir], unused) >= 0) {
            scanned_ += n;
            steps = n;
            return next;
        }
        cur = next;
    }
}

inline void AStarSearch::ExpandJumpPoints(int cur) {
    const Record rc = records_[cur];
    const uint8_t here = links_[cur];
    unsigned dirs;
    if (rc.dir < 0) {
        dirs = here;
    } else if (rc.dir < 4) {
        const int a = rc.dir;
        dirs = 1u << a;
        const unsigned forced = here & ~links_[cur - offset_[a]] & kSides[a];
        for (unsigned m = forced; m != 0; m &= m - 1) {
            const int s = __builtin_ctz(m);
            dirs |= (1u << s) | (1u << kDiagonalOf[a][s]);
        }
        dirs &= here;
    } else {
        dirs = ((1u << rc.dir) | (1u << kPartX[rc.dir]) | (1u << kPartZ[rc.dir])) & here;
    }
    const int x = cur % width_, z = cur / width_;
    for (unsigned m = dirs; m != 0; m &= m - 1) {
        const int d = __builtin_ctz(m);
        int steps = 0;
        const int j = d < 4 ? JumpStraight(cur, d, steps) : JumpDiagonal(cur, d, steps);
        if (j < 0) continue;
        Relax(j, x + GridGraph::kDirX[d] * steps, z + GridGraph::kDirZ[d] * steps, rc.straight + (d < 4 ? steps : 0),
              rc.diagonal + (d < 4 ? 0 : steps), cur, d);
    }
}

void AStarSearch::Begin(int startNode, int goalNode) {
    Prepare();
    ++searchId_;
    nodePath_.clear();
    result_ = PathResult{};
    running_ = false;
    const int count = graph_.NodeCount();
    if (startNode < 0 || startNode >= count || !graph_.Node(startNode).walkable) return;

    if (++generation_ == 0) {
        // Wrapped after 2^32 queries: old marks could alias the new generation.
        for (Record& r : records_) r.generation = 0;
        generation_ = 1;
    }
    width_ = graph_.Width();
    graphVersion_ = graph_.Version();
    start_ = startNode;
    for (int d = 0; d < 8; ++d) offset_[d] = GridGraph::kDirX[d] + GridGraph::kDirZ[d] * width_;

    const bool goalValid = goalNode >= 0 && goalNode < count;
    const int area = graph_.Area(startNode);
    reachesGoal_ = goalValid && graph_.Node(goalNode).walkable && graph_.Area(goalNode) == area;
    goal_ = reachesGoal_ ? goalNode : startNode;
    charge_ = 0;
    if (goalValid && !reachesGoal_) {
        // The pass below costs about as much as one expansion per 64 nodes; the first slice pays for it.
        charge_ = count / 64;
        // The goal lies beyond this area: head for the area's node closest to it
        // (of equals, the one nearest the start) instead of exhausting the area.
        goalX_ = goalNode % width_;
        goalZ_ = goalNode / width_;
        const int sx = startNode % width_, sz = startNode / width_;
        double bestH = 0.0, bestFromStart = 0.0;
        bool any = false;
        for (int z = 0, i = 0; z < graph_.Depth(); ++z)
            for (int x = 0; x < width_; ++x, ++i) {
                if (graph_.Area(i) != area) continue;
                const double h = Heuristic(x, z);
                if (any && h > bestH) continue;
                const int dx = std::abs(x - sx), dz = std::abs(z - sz);
                const double fromStart = Cost(std::max(dx, dz) - std::min(dx, dz), std::min(dx, dz));
                if (!any || h < bestH || fromStart < bestFromStart) {
                    goal_ = i;
                    bestH = h;
                    bestFromStart = fromStart;
                    any = true;
                }
            }
    }
    goalX_ = goal_ % width_;
    goalZ_ = goal_ / width_;
    jump_ = allowJumpPoints && graph_.IsUniform();

    heapSize_ = 0;
    Record& s = records_[startNode];
    s.generation = generation_;
    s.straight = s.diagonal = 0;
    s.parent = -1;
    s.dir = -1;
    hasNext_ = false;
    HeapPush(Entry(startNode, startNode % width_, startNode / width_, 0, 0));
    running_ = true;
}

bool AStarSearch::Run(int& budget) {
    if (!running_) return true;
    if (graph_.Version() != graphVersion_ || records_.size() != static_cast<size_t>(graph_.NodeCount())) {
        // Re-scanned under a sliced search: its node indices mean nothing now.
        running_ = false;
        result_ = PathResult{};
        nodePath_.clear();
        return true;
    }
    budget -= charge_;
    charge_ = 0;
    while (hasNext_ || heapSize_ > 0) {
        if (budget <= 0) {
            if (hasNext_) HeapPush(next_);  // the next slice starts from the heap alone
            hasNext_ = false;
            return false;
        }
        int cur;
        if (hasNext_) {
            cur = next_.node;
            records_[cur].heapIndex = -1;
            hasNext_ = false;
        } else {
            cur = HeapPop();
        }
        if (cur == goal_) {
            Finish(cur, reachesGoal_);
            return true;
        }
        // Counted once its successors are generated: reaching the goal expands nothing.
        ++result_.expanded;
        if (jump_) {
            scanned_ = 0;
            ExpandJumpPoints(cur);
            budget -= 1 + scanned_ / kScansPerExpansion;
        } else {
            ExpandNeighbours(cur);
            --budget;
        }
        SettleNext();
    }
    // Unreachable with correct areas; should it happen, a plain search settles it.
    if (jump_) {
        const int expanded = result_.expanded;
        const bool keep = allowJumpPoints;
        allowJumpPoints = false;
        Begin(start_, reachesGoal_ ? goal_ : -1);
        allowJumpPoints = keep;
        result_.expanded = expanded;
        return Run(budget);
    }
    Finish(start_, false);
    return true;
}

void AStarSearch::Finish(int end, bool complete) {
    running_ = false;
    const Record& re = records_[end];
    result_.status = complete ? PathStatus::Complete : PathStatus::Partial;
    result_.startNode = start_;
    result_.endNode = end;
    result_.straightSteps = re.straight;
    result_.diagonalSteps = re.diagonal;
    result_.length = Cost(re.straight, re.diagonal) * static_cast<double>(graph_.BuiltNodeSize());
    // Parents are neighbours with A*, jump points (one straight or diagonal run apart) with jump points.
    nodePath_.clear();
    int n = end;
    nodePath_.push_back(n);
    for (int p = records_[n].parent; p >= 0; p = records_[p].parent) {
        const int nx = n % width_, nz = n / width_;
        const int px = p % width_, pz = p / width_;
        const int step = (px > nx) - (px < nx) + ((pz > nz) - (pz < nz)) * width_;
        while (n != p) {
            n += step;
            nodePath_.push_back(n);
        }
    }
    std::reverse(nodePath_.begin(), nodePath_.end());
}

PathResult AStarSearch::Search(int startNode, int goalNode) {
    Begin(startNode, goalNode);
    int unlimited = INT_MAX;
    Run(unlimited);
    return result_;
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
