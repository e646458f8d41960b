#include "engine/nav/GridGraph.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <utility>
#include <vector>

#include "GroundProbe.h"
#include "engine/math/Quaternion.h"

namespace engine {
namespace {

// Fake world keyed by cell: the graph below is 5 × 5, node size 1, centred on
// the origin and not turned, so cell (x, z) is centred on world (x - 2, z - 2).
class TableProbe : public GridScanProbe {
public:
    std::map<std::pair<int, int>, float> height;  // ground height per cell, 0 elsewhere
    std::vector<std::pair<int, int>> holes;       // no ground
    std::vector<std::pair<int, int>> blocked;     // obstacle test hits
    std::vector<Vector3> rayOrigins;
    std::vector<float> rayLengths;
    std::vector<Vector3> feet;

    static std::pair<int, int> Cell(const Vector3& p) {
        return {static_cast<int>(std::lround(p.x + 2.0f)), static_cast<int>(std::lround(p.z + 2.0f))};
    }
    static bool Has(const std::vector<std::pair<int, int>>& cells, std::pair<int, int> c) {
        for (const auto& e : cells)
            if (e == c) return true;
        return false;
    }
    bool Ground(const Vector3& from, float maxDistance, uint32_t, Vector3& hit) override {
        rayOrigins.push_back(from);
        rayLengths.push_back(maxDistance);
        const auto c = Cell(from);
        if (Has(holes, c)) return false;
        const auto h = height.find(c);
        hit = {from.x, h == height.end() ? 0.0f : h->second, from.z};
        return true;
    }
    bool Blocked(const Vector3& foot, float, float, bool, uint32_t) override {
        feet.push_back(foot);
        return Has(blocked, Cell(foot));
    }
};

int Dir(int dx, int dz) {
    for (int d = 0; d < 8; ++d)
        if (GridGraph::kDirX[d] == dx && GridGraph::kDirZ[d] == dz) return d;
    return -1;
}

TEST(GridGraphScan, WalkableFlagsHeightsAndDroppedConnections) {
    GridGraph g;
    g.width = 5;
    g.depth = 5;
    g.maxClimb = 0.5f;
    g.groundRayHeight = 10.0f;
    g.groundRayDepth = 1.0f;
    TableProbe probe;
    probe.holes = {{1, 1}};
    probe.blocked = {{3, 1}};
    probe.height[{3, 3}] = 2.0f;  // step higher than maxClimb
    probe.height[{4, 0}] = 0.5f;  // exactly maxClimb: still climbable
    g.Scan(probe);

    ASSERT_EQ(g.NodeCount(), 25);
    ASSERT_EQ(probe.rayOrigins.size(), 25u);
    EXPECT_FLOAT_EQ(probe.rayOrigins[0].y, 10.0f);
    EXPECT_FLOAT_EQ(probe.rayLengths[0], 11.0f);
    // No obstacle test where the ray found no ground.
    EXPECT_EQ(probe.feet.size(), 24u);

    for (int z = 0; z < 5; ++z)
        for (int x = 0; x < 5; ++x) {
            const bool expected = !(x == 1 && z == 1) && !(x == 3 && z == 1);
            EXPECT_EQ(g.Node(x, z).walkable, expected) << x << "," << z;
            EXPECT_FLOAT_EQ(g.Node(x, z).position.x, static_cast<float>(x - 2));
            EXPECT_FLOAT_EQ(g.Node(x, z).position.z, static_cast<float>(z - 2));
        }
    EXPECT_FLOAT_EQ(g.Node(3, 3).position.y, 2.0f);
    EXPECT_FLOAT_EQ(probe.feet[g.Node(3, 3).index - 1].y, 2.0f);  // the foot stands on the hit (one hole before it)

    struct Link {
        int x, z, dx, dz;
        bool open;
        const char* why;
    };
    const Link links[] = {
        {2, 2, 1, 0, true, "plain orthogonal"},
        {2, 2, -1, 1, true, "plain diagonal"},
        {2, 3, 1, 0, false, "step of 2 > maxClimb"},
        {3, 3, 0, 1, false, "from the step down"},
        {2, 2, 1, 1, false, "diagonal onto the step"},
        {2, 4, 1, -1, false, "diagonal onto the step"},
        {2, 3, 1, 1, false, "diagonal past the unconnected step"},
        {0, 0, 1, 1, false, "diagonal onto the hole"},
        {0, 1, 1, 1, false, "diagonal cutting the hole's corner"},
        {2, 0, 1, 1, false, "diagonal onto the blocked cell"},
        {2, 2, 1, -1, false, "diagonal onto the blocked cell"},
        {3, 0, 1, 0, true, "climb of exactly maxClimb"},
        {4, 1, 0, -1, true, "climb of exactly maxClimb, the other way"},
        {4, 0, 1, 0, false, "outside the grid"},
    };
    for (const Link& l : links) {
        const int a = g.Node(l.x, l.z).index;
        EXPECT_EQ(g.HasConnection(a, Dir(l.dx, l.dz)), l.open) << l.why << " at " << l.x << "," << l.z;
        const int b = g.Neighbour(a, Dir(l.dx, l.dz));
        if (b >= 0) {
            EXPECT_EQ(g.HasConnection(b, Dir(-l.dx, -l.dz)), l.open) << "reverse of: " << l.why;
        }
    }
    EXPECT_EQ(g.Node(3, 3).connections, 0);

    // The step cut moves the walkable flags allow: jump points must not be used,
    // and the step, walkable but cut off, is an area of its own.
    EXPECT_FALSE(g.IsUniform());
    EXPECT_NE(g.Area(g.Node(3, 3).index), g.Area(g.Node(2, 2).index));
    EXPECT_EQ(g.Area(g.Node(1, 1).index), -1);
    // Holes and blocked cells alone keep the graph uniform.
    probe.height.clear();
    g.Scan(probe);
    EXPECT_TRUE(g.IsUniform());
    EXPECT_EQ(g.Area(g.Node(3, 3).index), g.Area(g.Node(2, 2).index));
}

TEST(GridGraphScan, RefitAfterMovingAndTurning) {
    GridGraph g;
    g.width = 4;
    g.depth = 2;
    g.nodeSize = 0.5f;
    // In world terms: flat ground at y = 1 with a hole wherever world x > 10.1.
    test::GroundProbe probe([](const Vector3& p) { return p.x > 10.1f ? std::nullopt : std::optional<float>(1.0f); });
    g.Scan(probe);
    EXPECT_FLOAT_EQ(g.Node(0, 0).position.x, -0.75f);
    EXPECT_FLOAT_EQ(g.Node(0, 0).position.z, -0.25f);

    g.SetCenter({10, 1, 5});
    g.SetRotation({0, 90, 0});
    g.Scan(probe);
    // Yaw 90 turns the graph's +x onto world -z and its +z onto world +x.
    const Quaternion r = Quaternion::Euler(0, 90, 0);
    for (int z = 0; z < 2; ++z)
        for (int x = 0; x < 4; ++x) {
            const Vector3 local{(x + 0.5f - 2.0f) * 0.5f, 0.0f, (z + 0.5f - 1.0f) * 0.5f};
            const Vector3 expected = Vector3{10, 1, 5} + r * local;
            const GridNode& n = g.Node(x, z);
            EXPECT_NEAR(n.position.x, expected.x, 1e-5f);
            EXPECT_NEAR(n.position.z, expected.z, 1e-5f);
            EXPECT_FLOAT_EQ(n.position.y, 1.0f);
            EXPECT_EQ(n.walkable, z == 0) << x << "," << z;  // the far row lies over the hole
        }
    EXPECT_NEAR(g.Node(0, 0).position.x, 9.75f, 1e-5f);
    EXPECT_NEAR(g.Node(0, 0).position.z, 5.75f, 1e-5f);
}

// Nearest by brute force over every node, in the horizontal plane.
float BruteNearestDistance(const GridGraph& g, const Vector3& p, bool walkableOnly) {
    float best = -1.0f;
    for (const GridNode& n : g.Nodes()) {
        if (walkableOnly && !n.walkable) continue;
        const float dx = n.position.x - p.x, dz = n.position.z - p.z;
        const float d = std::sqrt(dx * dx + dz * dz);
        if (best < 0.0f || d < best) best = d;
    }
    return best;
}

TEST(GridGraphNearest, MatchesBruteForceOnTurnedGraphs) {
    for (float yaw : {0.0f, 45.0f, 90.0f}) {
        for (float density : {0.3f, 0.8f, 0.97f}) {
            SCOPED_TRACE(testing::Message() << "yaw " << yaw << ", blocked share " << density);
            GridGraph g;
            g.center = {3, 0, -7};
            g.rotation = {0, yaw, 0};
            g.nodeSize = 1.5f;
            std::mt19937 rng(1234);
            const int w = 13, d = 9;
            std::vector<bool> walkable(w * d);
            for (size_t i = 0; i < walkable.size(); ++i)
                walkable[i] = static_cast<float>(rng() % 1000) >= density * 1000.0f;
            g.SetWalkableGrid(w, d, walkable);
            for (int k = 0; k < 600; ++k) {
                // Mostly over the grid (19.5 × 13.5 wu), some beyond it, at varied heights.
                const Vector3 p{3.0f + static_cast<float>(rng() % 2801) / 100.0f - 14.0f,
                                static_cast<float>(rng() % 7) - 3.0f,
                                -7.0f + static_cast<float>(rng() % 2801) / 100.0f - 14.0f};
                for (bool walkableOnly : {false, true}) {
                    const int i = g.NearestNodeIndex(p, walkableOnly);
                    const float brute = BruteNearestDistance(g, p, walkableOnly);
                    if (brute < 0.0f) {
                        EXPECT_EQ(i, -1);
                        continue;
                    }
                    ASSERT_GE(i, 0);
                    if (walkableOnly) {
                        EXPECT_TRUE(g.Node(i).walkable);
                    }
                    const Vector3 q = g.GetNearest(p, walkableOnly);
                    EXPECT_EQ(q, g.Node(i).position);
                    EXPECT_NEAR(std::hypot(q.x - p.x, q.z - p.z), brute, 1e-3f) << p.x << "," << p.z;
                }
            }
        }
    }
}

TEST(GridGraphNearest, NoNodeGivesZeroVector) {
    GridGraph empty;
    EXPECT_EQ(empty.GetNearest({5, 1, 5}, false), Vector3::zero());
    EXPECT_EQ(empty.GetNearest({5, 1, 5}, true), Vector3::zero());

    GridGraph blocked;
    blocked.center = {10, 2, 10};
    blocked.SetWalkableGrid(3, 3, std::vector<bool>(9, false));
    EXPECT_EQ(blocked.GetNearest({5, 1, 5}, true), Vector3::zero());
    EXPECT_EQ(blocked.GetNearest({5, 1, 5}, false), blocked.Node(0, 0).position);

    // A flag list of the wrong size leaves no node rather than a half-filled grid.
    blocked.SetWalkableGrid(3, 3, std::vector<bool>(8, true));
    EXPECT_EQ(blocked.NodeCount(), 0);
    EXPECT_EQ(blocked.GetNearest({10, 2, 10}, false), Vector3::zero());
}

}  // namespace
}  // namespace engine
