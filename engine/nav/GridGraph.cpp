/*
 * Builds a grid of walkable cells with their allowed moves, and finds the node nearest to a point.
 * Scan and SetWalkableGrid both run Fit for size, transforms and blank nodes, then fill in the
 * nodes, then run Connect, which ends in FindAreas. That order is required: moves are derived from
 * flags and heights, and areas from moves. Queries use the built size width_ and depth_, not the
 * settings, so changed settings have no effect until the next build.
 */
#include "engine/nav/GridGraph.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Quaternion.h"

namespace engine {

namespace {
// Both helpers return the orthogonal direction index for one component of a diagonal: direction 5
// is (-1, +1), so they give 2 (-x) and 1 (+z). They expect a nonzero step, which every diagonal
// has.
int OrthDirX(int dx) { return dx > 0 ? 0 : 2; }
int OrthDirZ(int dz) { return dz > 0 ? 1 : 3; }
}  // namespace

// Leaves every node unwalkable and unconnected on the graph plane, so the caller must set flags
// and run Connect afterwards. Negative sizes give an empty grid.
void GridGraph::Fit(int w, int d) {
    w = std::max(w, 0);
    d = std::max(d, 0);
    builtNodeSize_ = nodeSize > 0.0f ? nodeSize : 1.0f;
    // The shift by half the size is applied first, in cells, then scale, turn and move. With w = 4
    // and a node size of 2, the first column's centre goes from 0.5 to -1.5 cells, or 3 units left
    // of center. The y scale of 1 leaves heights in world units.
    graphToWorld_ = Matrix4x4::TRS(center, Quaternion::Euler(rotation), {builtNodeSize_, 1.0f, builtNodeSize_}) *
                    Matrix4x4::Translate({-0.5f * static_cast<float>(w), 0.0f, -0.5f * static_cast<float>(d)});
    worldToGraph_ = graphToWorld_.inverse();
    width_ = w;
    depth_ = d;
    // Sized once per graph size; a re-fit of the same size reuses the array.
    nodes_.resize(static_cast<size_t>(w) * static_cast<size_t>(d));
    for (int z = 0; z < d; ++z) {
        for (int x = 0; x < w; ++x) {
            GridNode& n = nodes_[z * w + x];
            n.index = z * w + x;
            n.position =
                graphToWorld_.MultiplyPoint3x4({static_cast<float>(x) + 0.5f, 0.0f, static_cast<float>(z) + 0.5f});
            n.walkable = false;
            n.connections = 0;
        }
    }
    areas_.assign(nodes_.size(), -1);
    uniform_ = true;
    ++version_;
}

void GridGraph::Scan(GridScanProbe& probe) {
    Fit(width, depth);
    // With the defaults of 10 and 1, the ray starts 10 above the plane and is 11 long, ending 1
    // below it.
    const float rayHeight = groundRayHeight > 0.0f ? groundRayHeight : 0.0f;
    const float rayLength = rayHeight + std::max(groundRayDepth, 0.0f);
    for (GridNode& n : nodes_) {
        Vector3 hit;
        // On a miss the node keeps what Fit gave it: unwalkable, at plane height.
        if (!probe.Ground(n.position + Vector3::up() * rayHeight, rayLength, groundMask, hit)) continue;
        n.position.y = hit.y;
        // The height must be stored first, because the obstacle shape stands on the hit point.
        n.walkable = !probe.Blocked(n.position, obstacleDiameter, obstacleHeight, obstacleSphere, obstacleMask);
    }
    Connect();
}

void GridGraph::SetWalkableGrid(int w, int d, const std::vector<bool>& walkable) {
    width = w;
    depth = d;
    // The sign tests come before the casts, since a negative int would turn into a huge size_t.
    if (w <= 0 || d <= 0 || walkable.size() != static_cast<size_t>(w) * static_cast<size_t>(d)) {
        width = depth = 0;
        Fit(0, 0);
        return;
    }
    Fit(w, d);
    for (GridNode& n : nodes_) n.walkable = walkable[n.index];
    Connect();
}

// Splits the index into column and row so a move over the edge can't wrap: with width 4, node 3
// going +x reaches column 4 and yields -1, while plain 3 + 1 would land on the next row.
int GridGraph::Neighbour(int index, int dir) const {
    const int x = index % width_ + kDirX[dir];
    const int z = index / width_ + kDirZ[dir];
    if (x < 0 || z < 0 || x >= width_ || z >= depth_) return -1;
    return z * width_ + x;
}

void GridGraph::Connect() {
    // Only b's flag is tested because the loops skip an unwalkable a. The height difference has no
    // sign, so both ends reach the same verdict; a step of exactly maxClimb passes.
    auto climbable = [this](const GridNode& a, const GridNode& b) {
        return b.walkable && std::fabs(a.position.y - b.position.y) <= maxClimb;
    };
    for (GridNode& n : nodes_) {
        n.connections = 0;
        if (!n.walkable) continue;
        for (int dir = 0; dir < 4; ++dir) {
            const int o = Neighbour(n.index, dir);
            if (o >= 0 && climbable(n, nodes_[o])) n.connections |= static_cast<uint8_t>(1u << dir);
        }
    }
    // Diagonals after all orthogonal moves are known: both ways round the
    // corner must be open, from either end, so the rule is symmetric.
    for (GridNode& n : nodes_) {
        if (!n.walkable) continue;
        for (int dir = 4; dir < 8; ++dir) {
            const int o = Neighbour(n.index, dir);
            if (o < 0 || !climbable(n, nodes_[o])) continue;
            const int ax = OrthDirX(kDirX[dir]);
            const int az = OrthDirZ(kDirZ[dir]);
            const int bx = Neighbour(n.index, ax);  // side neighbour along x
            const int bz = Neighbour(n.index, az);  // side neighbour along z
            // Besides opening the first leg of each way round, this proves bx and bz are not -1
            // before the next test indexes with them.
            if (!HasConnection(n.index, ax) || !HasConnection(n.index, az)) continue;
            if (!HasConnection(bx, az) || !HasConnection(bz, ax)) continue;
            n.connections |= static_cast<uint8_t>(1u << dir);
        }
    }
    // Uniform when no move was dropped for its height: the masks then equal the
    // ones the walkable flags alone give.
    uniform_ = true;
    // Ignores height on purpose, so a mask that differs from the expected one reveals a move lost
    // to maxClimb.
    auto open = [this](int i) { return i >= 0 && nodes_[i].walkable; };
    for (const GridNode& n : nodes_) {
        if (!n.walkable) continue;
        uint8_t expected = 0;
        for (int dir = 0; dir < 8; ++dir) {
            if (!open(Neighbour(n.index, dir))) continue;
            if (dir >= 4 &&
                (!open(Neighbour(n.index, OrthDirX(kDirX[dir]))) || !open(Neighbour(n.index, OrthDirZ(kDirZ[dir])))))
                continue;
            expected |= static_cast<uint8_t>(1u << dir);
        }
        if (expected != n.connections) {
            uniform_ = false;
            break;
        }
    }
    FindAreas();
}

void GridGraph::FindAreas() {
    // Flood fill per area; runs with each scan, never per query.
    areas_.assign(nodes_.size(), -1);
    // A node is marked when it is queued and so enters once per run, which means one slot per node
    // is enough.
    areaQueue_.resize(nodes_.size());
    int next = 0;
    for (const GridNode& seed : nodes_) {
        if (!seed.walkable || areas_[seed.index] >= 0) continue;
        int head = 0, tail = 0;
        areaQueue_[tail++] = seed.index;
        areas_[seed.index] = next;
        while (head < tail) {
            const int i = areaQueue_[head++];
            const uint8_t links = nodes_[i].connections;
            for (int dir = 0; dir < 8; ++dir) {
                if (!((links >> dir) & 1u)) continue;
                // Needs no bounds check, since Connect sets bits only for neighbours inside the
                // grid.
                const int o = i + kDirX[dir] + kDirZ[dir] * width_;
                if (areas_[o] >= 0) continue;
                areas_[o] = next;
                areaQueue_[tail++] = o;
            }
        }
        ++next;
    }
}

int GridGraph::NearestNodeIndex(const Vector3& p, bool walkableOnly) const {
    if (nodes_.empty()) return -1;
    const Vector3 q = worldToGraph_.MultiplyPoint3x4(p);
    if (!std::isfinite(q.x) || !std::isfinite(q.z)) return -1;
    const float fx = q.x;
    const float fz = q.z;
    // Clamping before the cast keeps far away points within int range and maps a point outside the
    // grid to the closest border cell.
    const int cx = static_cast<int>(std::clamp(std::floor(fx), 0.0f, static_cast<float>(width_ - 1)));
    const int cz = static_cast<int>(std::clamp(std::floor(fz), 0.0f, static_cast<float>(depth_ - 1)));
    if (!walkableOnly) return cz * width_ + cx;

    // Rings of growing Chebyshev radius r around the clamped cell. Every cell of
    // ring r is at least r - 0.5 cells from p, so once that bound reaches the best
    // distance found nothing further out can win.
    const int maxRing = std::max(std::max(cx, width_ - 1 - cx), std::max(cz, depth_ - 1 - cz));
    int best = -1;
    float bestSq = 0.0f;
    auto consider = [&](int x, int z) {
        const GridNode& n = nodes_[z * width_ + x];
        if (!n.walkable) return;
        const float ex = fx - (static_cast<float>(x) + 0.5f);
        const float ez = fz - (static_cast<float>(z) + 0.5f);
        const float dSq = ex * ex + ez * ez;
        // The strict comparison keeps the first node found on a tie, so the order of the scan
        // decides.
        if (best < 0 || dSq < bestSq) {
            best = n.index;
            bestSq = dSq;
        }
    };
    for (int r = 0; r <= maxRing; ++r) {
        const float bound = static_cast<float>(r) - 0.5f;
        // With a best distance of 1 cell, ring 1 is still searched (0.25 < 1) but ring 2 is not
        // (2.25 >= 1).
        if (best >= 0 && bound > 0.0f && bound * bound >= bestSq) break;
        if (r == 0) {
            consider(cx, cz);
            continue;
        }
        // The two rows include the ring's corners; the two columns below leave them out, so no
        // cell is considered twice.
        const int x0 = std::max(cx - r, 0), x1 = std::min(cx + r, width_ - 1);
        if (cz - r >= 0)
            for (int x = x0; x <= x1; ++x) consider(x, cz - r);
        if (cz + r < depth_)
            for (int x = x0; x <= x1; ++x) consider(x, cz + r);
        const int z0 = std::max(cz - r + 1, 0), z1 = std::min(cz + r - 1, depth_ - 1);
        if (cx - r >= 0)
            for (int z = z0; z <= z1; ++z) consider(cx - r, z);
        if (cx + r < width_)
            for (int z = z0; z <= z1; ++z) consider(cx + r, z);
    }
    return best;
}

// The zero vector can also be a real node position; use NearestNodeIndex to tell the cases apart.
Vector3 GridGraph::GetNearest(const Vector3& p, bool walkableOnly) const {
    const int i = NearestNodeIndex(p, walkableOnly);
    return i < 0 ? Vector3::zero() : nodes_[i].position;
}

}  // namespace engine
