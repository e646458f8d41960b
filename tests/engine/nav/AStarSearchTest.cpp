#include "engine/nav/AStarSearch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <queue>
#include <random>
#include <vector>

#include "GroundProbe.h"
#include "engine/nav/GridGraph.h"

namespace engine {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// Reference: Dijkstra over a plain cell array with the benchmark's move rules
// (8 neighbours, straight 1, diagonal √2, no diagonal past a blocked cell),
// written without the graph's connection masks.
std::vector<double> Dijkstra(int w, int d, const std::vector<bool>& open, int start) {
    std::vector<double> dist(open.size(), kInf);
    using Item = std::pair<double, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> queue;
    dist[start] = 0.0;
    queue.push({0.0, start});
    auto isOpen = [&](int x, int z) { return x >= 0 && z >= 0 && x < w && z < d && open[z * w + x]; };
    while (!queue.empty()) {
        auto [du, u] = queue.top();
        queue.pop();
        if (du > dist[u]) continue;
        const int ux = u % w, uz = u / w;
        for (int dz = -1; dz <= 1; ++dz)
            for (int dx = -1; dx <= 1; ++dx) {
                if ((dx == 0 && dz == 0) || !isOpen(ux + dx, uz + dz)) continue;
                if (dx != 0 && dz != 0 && (!isOpen(ux + dx, uz) || !isOpen(ux, uz + dz))) continue;
                const double nd = du + (dx != 0 && dz != 0 ? std::sqrt(2.0) : 1.0);
                const int v = (uz + dz) * w + ux + dx;
                if (nd < dist[v]) {
                    dist[v] = nd;
                    queue.push({nd, v});
                }
            }
    }
    return dist;
}

double Octile(int w, int a, int b) {
    const double dx = std::abs(a % w - b % w), dz = std::abs(a / w - b / w);
    return std::max(dx, dz) + (std::sqrt(2.0) - 1.0) * std::min(dx, dz);
}

// Every step of the path must be a legal move; returns its length in cells.
double CheckedLength(int w, const std::vector<bool>& open, const std::vector<int>& path) {
    double length = 0.0;
    for (size_t i = 1; i < path.size(); ++i) {
        const int ax = path[i - 1] % w, az = path[i - 1] / w, bx = path[i] % w, bz = path[i] / w;
        const int dx = bx - ax, dz = bz - az;
        EXPECT_TRUE(std::abs(dx) <= 1 && std::abs(dz) <= 1 && (dx != 0 || dz != 0)) << "jump at step " << i;
        EXPECT_TRUE(open[path[i]]) << "through a blocked cell at step " << i;
        if (dx != 0 && dz != 0) {
            EXPECT_TRUE(open[az * w + bx] && open[bz * w + ax]) << "cut corner at step " << i;
        }
        length += dx != 0 && dz != 0 ? std::sqrt(2.0) : 1.0;
    }
    return length;
}

struct OptimalityCase {
    int width, depth;
    float blockedShare;
    float nodeSize;
    unsigned seed;
};

TEST(AStarSearch, LengthsMatchDijkstraOnRandomGrids) {
    const OptimalityCase cases[] = {
        {8, 8, 0.20f, 1.0f, 1},  {16, 12, 0.30f, 1.0f, 2}, {32, 32, 0.35f, 1.0f, 3}, {20, 40, 0.45f, 1.0f, 4},
        {1, 30, 0.10f, 1.0f, 5}, {25, 25, 0.25f, 0.5f, 6}, {40, 40, 0.00f, 2.0f, 7}, {30, 30, 0.60f, 1.0f, 8},
    };
    for (const OptimalityCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.depth << " blocked " << c.blockedShare << " seed "
                                        << c.seed);
        std::mt19937 rng(c.seed);
        std::vector<bool> open(c.width * c.depth);
        for (size_t i = 0; i < open.size(); ++i) open[i] = static_cast<float>(rng() % 1000) >= c.blockedShare * 1000.0f;
        std::vector<int> walkable;
        for (size_t i = 0; i < open.size(); ++i)
            if (open[i]) walkable.push_back(static_cast<int>(i));
        ASSERT_GE(walkable.size(), 2u);

        GridGraph g;
        g.nodeSize = c.nodeSize;
        g.SetWalkableGrid(c.width, c.depth, open);
        ASSERT_TRUE(g.IsUniform());
        AStarSearch search(g);
        int complete = 0, partial = 0;
        for (int s = 0; s < 12; ++s) {
            const int start = walkable[rng() % walkable.size()];
            const std::vector<double> dist = Dijkstra(c.width, c.depth, open, start);
            for (int k = 0; k < 30; ++k) {
                const int goal = walkable[rng() % walkable.size()];
                // Every goal with plain A* and with jump points.
                search.allowJumpPoints = k % 2 == 1;
                SCOPED_TRACE(search.allowJumpPoints ? "jump points" : "A*");
                const PathResult r = search.Search(start, goal);
                const std::vector<int>& path = search.NodePath();
                ASSERT_FALSE(path.empty());
                EXPECT_EQ(path.front(), start);
                EXPECT_EQ(path.back(), r.endNode);
                EXPECT_NEAR(CheckedLength(c.width, open, path) * c.nodeSize, r.length, 1e-9);
                EXPECT_NEAR((r.straightSteps + r.diagonalSteps * std::sqrt(2.0)) * c.nodeSize, r.length, 1e-9);
                if (dist[goal] < kInf) {
                    ++complete;
                    EXPECT_EQ(r.status, PathStatus::Complete);
                    EXPECT_EQ(r.endNode, goal);
                    EXPECT_NEAR(r.length, dist[goal] * c.nodeSize, 1e-9) << start << " -> " << goal;
                } else {
                    ++partial;
                    EXPECT_EQ(r.status, PathStatus::Partial);
                    // Ends on the reachable node closest to the goal, by the cheapest way there.
                    double closest = kInf;
                    for (size_t v = 0; v < dist.size(); ++v)
                        if (dist[v] < kInf) closest = std::min(closest, Octile(c.width, static_cast<int>(v), goal));
                    ASSERT_LT(dist[r.endNode], kInf);
                    EXPECT_NEAR(Octile(c.width, r.endNode, goal), closest, 1e-9);
                    EXPECT_NEAR(r.length, dist[r.endNode] * c.nodeSize, 1e-9);
                }
            }
        }
        // The dense cases must exercise both outcomes, or the table proves less than it claims.
        if (c.blockedShare >= 0.45f) {
            EXPECT_GT(partial, 0);
        }
        EXPECT_GT(complete, 0);
    }
}

// Cells listed top row first (far +z row), so the fixtures read like a map.
GridGraph FromRows(const std::vector<const char*>& rows) {
    const int d = static_cast<int>(rows.size());
    const int w = static_cast<int>(std::strlen(rows[0]));
    std::vector<bool> open(w * d);
    for (int r = 0; r < d; ++r)
        for (int x = 0; x < w; ++x) open[(d - 1 - r) * w + x] = rows[r][x] != '#';
    GridGraph g;
    g.SetWalkableGrid(w, d, open);
    return g;
}

TEST(AStarSearch, NoCornerCutting) {
    struct Case {
        std::vector<const char*> rows;
        double length;
    };
    const Case cases[] = {
        // From the bottom-left to the top-right cell.
        {{"..", ".."}, std::sqrt(2.0)},
        {{"#.", ".."}, 2.0},  // the way round the blocked corner, never the diagonal
        {{"..", ".#"}, 2.0},
        {{"#.", ".#"}, kInf},  // diagonal between two blocked cells: no way through
    };
    for (const Case& c : cases) {
        GridGraph g = FromRows(c.rows);
        AStarSearch search(g);
        const PathResult r = search.Search(g.Node(0, 0).index, g.Node(1, 1).index);
        if (c.length == kInf) {
            EXPECT_EQ(r.status, PathStatus::Partial);
        } else {
            EXPECT_EQ(r.status, PathStatus::Complete);
            EXPECT_NEAR(r.length, c.length, 1e-12);
        }
    }
}

TEST(AStarSearch, UnreachableGoalGivesPartialPathToClosestNode) {
    GridGraph g = FromRows({
        "..#..",
        "..#..",
        "..#..",
    });
    AStarSearch search(g);
    std::vector<Vector3> points;
    const PathResult r = search.FindPath(g.Node(0, 0).position, g.Node(4, 1).position, points, PathPoints::Nodes);
    EXPECT_EQ(r.status, PathStatus::Partial);
    EXPECT_TRUE(r.found());
    EXPECT_EQ(r.endNode, g.Node(1, 1).index);
    EXPECT_NEAR(r.length, std::sqrt(2.0), 1e-12);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points.back(), g.Node(1, 1).position);

    // A blocked goal node is unreachable too.
    EXPECT_EQ(search.Search(g.Node(0, 0).index, g.Node(2, 1).index).status, PathStatus::Partial);
}

TEST(AStarSearch, NoStartWithoutWalkableNode) {
    GridGraph empty;
    AStarSearch onEmpty(empty);
    std::vector<Vector3> points{{1, 2, 3}};
    EXPECT_EQ(onEmpty.FindPath({0, 0, 0}, {1, 0, 1}, points, PathPoints::Nodes).status, PathStatus::NoStart);
    EXPECT_TRUE(points.empty());
    EXPECT_FALSE(onEmpty.FindPath({0, 0, 0}, {1, 0, 1}, points));

    GridGraph g = FromRows({"#."});
    AStarSearch search(g);
    EXPECT_EQ(search.Search(g.Node(0, 0).index, g.Node(1, 0).index).status, PathStatus::NoStart);
    EXPECT_EQ(search.Search(-1, 0).status, PathStatus::NoStart);
    EXPECT_TRUE(search.NodePath().empty());
}

TEST(AStarSearch, CornersKeepOnlyTurningPoints) {
    GridGraph g = FromRows({
        "......",
        ".####.",
        ".#....",
    });
    AStarSearch search(g);
    std::vector<Vector3> nodes, corners;
    // The only way: up the left column, along the top row, down the right
    // column; no diagonal, since each would cut a corner of the wall.
    const Vector3 from = g.Node(0, 0).position, to = g.Node(5, 0).position;
    const PathResult r = search.FindPath(from, to, nodes, PathPoints::Nodes);
    ASSERT_EQ(r.status, PathStatus::Complete);
    EXPECT_NEAR(r.length, 9.0, 1e-12);
    EXPECT_EQ(nodes.size(), 10u);
    ASSERT_TRUE(search.FindPath(from, to, corners));
    const std::vector<Vector3> expected = {g.Node(0, 0).position, g.Node(0, 2).position, g.Node(5, 2).position,
                                           g.Node(5, 0).position};
    EXPECT_EQ(corners, expected);
}

TEST(AStarSearch, CornersKeepSlopeChanges) {
    GridGraph g;
    g.width = 7;
    g.depth = 1;
    g.maxClimb = 0.3f;
    // Ground rising over a ramp: cells 2..4 climb 0.25 each.
    test::GroundProbe probe([](const Vector3& p) {
        const float heights[7] = {0, 0, 0.25f, 0.5f, 0.75f, 0.75f, 0.75f};
        return std::optional<float>(heights[std::lround(p.x + 3.0f)]);
    });
    g.Scan(probe);
    AStarSearch search(g);
    std::vector<Vector3> corners;
    ASSERT_TRUE(search.FindPath(g.Node(0, 0).position, g.Node(6, 0).position, corners));
    const std::vector<Vector3> expected = {g.Node(0, 0).position, g.Node(1, 0).position, g.Node(4, 0).position,
                                           g.Node(6, 0).position};
    EXPECT_EQ(corners, expected);
}

TEST(AStarSearch, FollowsGraphChangesWithTheSameSearcher) {
    GridGraph g = FromRows({"...", "..."});
    AStarSearch search(g);
    EXPECT_NEAR(search.Search(g.Node(0, 0).index, g.Node(2, 1).index).length, 1.0 + std::sqrt(2.0), 1e-12);
    // A bigger re-fit: the searcher re-sizes its pools on the next query.
    std::vector<bool> open(10 * 10, true);
    g.SetWalkableGrid(10, 10, open);
    const PathResult r = search.Search(g.Node(0, 0).index, g.Node(9, 9).index);
    EXPECT_EQ(r.status, PathStatus::Complete);
    EXPECT_NEAR(r.length, 9.0 * std::sqrt(2.0), 1e-12);
}

// Equal costs must tie exactly, or open ground expands a widening front: with
// ties going to the deeper node only the nodes of the path are expanded.
TEST(AStarSearch, OpenGroundExpandsOnlyThePath) {
    constexpr int kSize = 48;
    GridGraph g;
    g.SetWalkableGrid(kSize, kSize, std::vector<bool>(kSize * kSize, true));
    AStarSearch search(g);
    search.allowJumpPoints = false;
    std::mt19937 rng(11);
    for (int k = 0; k < 60; ++k) {
        const int start = static_cast<int>(rng() % (kSize * kSize)), goal = static_cast<int>(rng() % (kSize * kSize));
        const PathResult r = search.Search(start, goal);
        ASSERT_EQ(r.status, PathStatus::Complete);
        // Every node of the path but the goal, which is reached, not expanded.
        EXPECT_EQ(r.expanded, static_cast<int>(search.NodePath().size()) - 1) << start << " -> " << goal;
    }
}

// A goal beyond the start's area is known unreachable without searching the
// area: the search heads for the closest reachable node and stops there.
TEST(AStarSearch, UnreachableGoalDoesNotExhaustTheArea) {
    std::vector<const char*> rows(40, "..............................#.........");
    GridGraph g = FromRows(rows);
    EXPECT_NE(g.Area(g.Node(0, 0).index), g.Area(g.Node(39, 0).index));
    EXPECT_EQ(g.Area(g.Node(30, 0).index), -1);
    AStarSearch search(g);
    const PathResult r = search.Search(g.Node(0, 20).index, g.Node(35, 20).index);
    EXPECT_EQ(r.status, PathStatus::Partial);
    EXPECT_EQ(r.endNode, g.Node(29, 20).index);
    EXPECT_NEAR(r.length, 29.0, 1e-12);
    EXPECT_LT(r.expanded, 100) << "the area holds 1200 nodes";
}

// A search run in slices ends exactly as the same search run at once, and no
// slice spends more than its budget.
TEST(AStarSearch, SlicedSearchMatchesOneGo) {
    GridGraph g = FromRows({
        "....................",
        "##################..",
        "....................",
        "..##################",
        "....................",
        "##################..",
        "....................",
    });
    AStarSearch search(g);
    for (bool jump : {false, true}) {
        SCOPED_TRACE(jump ? "jump points" : "A*");
        search.allowJumpPoints = jump;
        const int start = g.Node(0, 0).index, goal = g.Node(0, 6).index;
        const PathResult whole = search.Search(start, goal);
        const std::vector<int> wholePath = search.NodePath();
        ASSERT_EQ(whole.status, PathStatus::Complete);

        search.Begin(start, goal);
        int slices = 0;
        bool done = false;
        while (!done && slices < 1000) {
            int budget = 3;
            done = search.Run(budget);
            EXPECT_LE(3 - budget, jump ? 3 + 2 : 3);  // a jump-point expansion may add its scans
            ++slices;
        }
        EXPECT_GT(slices, 2);
        EXPECT_EQ(search.Result().status, whole.status);
        EXPECT_EQ(search.Result().expanded, whole.expanded);
        EXPECT_EQ(search.Result().length, whole.length);
        EXPECT_EQ(search.NodePath(), wholePath);
    }
}

// Re-scanned under a sliced search: the search ends, no stale path comes out.
TEST(AStarSearch, SlicedSearchEndsWhenTheGraphChanges) {
    GridGraph g = FromRows({"..........", "..........", ".........."});
    AStarSearch search(g);
    search.allowJumpPoints = false;
    search.Begin(g.Node(0, 0).index, g.Node(9, 2).index);
    int budget = 2;
    EXPECT_FALSE(search.Run(budget));
    g.SetWalkableGrid(10, 3, std::vector<bool>(30, true));
    budget = 100;
    EXPECT_TRUE(search.Run(budget));
    EXPECT_EQ(search.Result().status, PathStatus::NoStart);
    EXPECT_TRUE(search.NodePath().empty());
}

}  // namespace
}  // namespace engine
