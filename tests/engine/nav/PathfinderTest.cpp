// The level's path-finding object over a real physics scene: scanning, nearest
// nodes on a turned graph, and which Pathfinder is live.
#include "engine/nav/Pathfinder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "NavSceneTest.h"
#include "engine/core/Engine.h"
#include "engine/math/Quaternion.h"

namespace engine {
namespace {

using test::NavSceneTest;

float FlatDistance(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

class PathfinderTest : public NavSceneTest {};

// Every node of the graph, at several turns: a node is walkable exactly when
// the floor is under it and the obstacle capsule keeps clear of the wall. A
// trigger on the wall layer (a pick-up, a water spot) never blocks.
TEST_F(PathfinderTest, ScanMarksNodesByGroundAndWallClearanceAndIgnoresTriggers) {
    BuildLevel(R"(, {"name": "Spot", "layer": 11, "position": [-6, 1, -6], "scale": [2, 2, 2],
                     "components": [{"type": "BoxCollider", "isTrigger": true}]})");
    for (float yaw : {0.0f, 30.0f, 45.0f}) {
        SCOPED_TRACE("yaw " + std::to_string(yaw));
        GridGraph& g = *pathfinder->graphs()[0];
        g.SetCenter({0, 0, 0});
        g.SetRotation({0, yaw, 0});
        pathfinder->Scan();
        ASSERT_EQ(g.NodeCount(), 22 * 22);
        int walkable = 0, checked = 0;
        for (const GridNode& n : g.Nodes()) {
            const Vector3 p = n.position;
            const float edge = std::max(std::fabs(p.x), std::fabs(p.z)) - kHalfFloor;
            const float wall = WallDistance(p) - kClearance;
            if (std::fabs(edge) < 0.02f || std::fabs(wall) < 0.02f) continue;  // on a boundary: either is right
            ++checked;
            const bool expected = edge < 0.0f && wall > 0.0f;
            EXPECT_EQ(n.walkable, expected) << "node at (" << p.x << ", " << p.z << ")";
            if (n.walkable) {
                ++walkable;
                // Bullet's default ray test against boxes is good to about a centimetre.
                EXPECT_NEAR(p.y, 0.0f, 0.02f) << "height from the floor's top";
            }
        }
        EXPECT_GT(checked, 22 * 22 * 9 / 10);
        EXPECT_GT(walkable, 300);
    }
    EXPECT_EQ(pathfinder->scanCount(), 3);
    EXPECT_FALSE(log().HasError());
}

// On a graph turned by 45 degrees: the nearest node without the constraint is
// the one under the wall; with it, the nearest walkable node (checked against
// every node). A second graph off the floor answers the unconstrained query
// near it, and the walkable one from the first graph.
TEST_F(PathfinderTest, GetNearestWithAndWithoutWalkableConstraintOverAllGraphs) {
    BuildLevel();
    EXPECT_EQ(pathfinder->GetNearest({1, 0, 1}, true), Vector3::zero()) << "nothing scanned yet";
    EXPECT_EQ(pathfinder->GetNearest({1, 0, 1}, false), Vector3::zero());

    GridGraph& g = *pathfinder->graphs()[0];
    g.SetRotation({0, 45, 0});
    GridGraph& far = pathfinder->AddGraph();
    far.width = far.depth = 6;
    far.center = {40, 0, 0};
    far.obstacleMask = 6144;
    far.groundMask = 1u << 17;
    pathfinder->Scan();
    EXPECT_TRUE(log().ContainsError("graph 1 (6 x 6) has no walkable node")) << "no floor under the second graph";

    const Vector3 inWall{0.1f, 0, 1.3f};
    const Vector3 any = pathfinder->GetNearest(inWall, false);
    const Vector3 walk = pathfinder->GetNearest(inWall, true);
    float bestAny = std::numeric_limits<float>::infinity(), bestWalk = bestAny;
    bool anyIsWalkable = true;
    for (const GridNode& n : g.Nodes()) {
        const float d = FlatDistance(n.position, inWall);
        if (d < bestAny) {
            bestAny = d;
            anyIsWalkable = n.walkable;
        }
        if (n.walkable) bestWalk = std::min(bestWalk, d);
    }
    EXPECT_NEAR(FlatDistance(any, inWall), bestAny, 1e-4f);
    EXPECT_LE(bestAny, std::sqrt(0.5f) + 1e-4f) << "a turned graph still covers the point";
    EXPECT_FALSE(anyIsWalkable);
    EXPECT_NEAR(FlatDistance(walk, inWall), bestWalk, 1e-4f);
    EXPECT_GT(WallDistance(walk), kClearance - 0.02f);

    const Vector3 nearFar{40.2f, 0, 0.3f};
    EXPECT_LT(FlatDistance(pathfinder->GetNearest(nearFar, false), nearFar), 1.0f);
    EXPECT_LT(pathfinder->GetNearest(nearFar, true).x, kHalfFloor);
}

TEST_F(PathfinderTest, ActiveIsTheNewestEnabledOne) {
    EXPECT_EQ(Pathfinder::active(), nullptr);
    GameObject* oldLevel = BuildLevel();
    Pathfinder* oldPf = pathfinder;
    EXPECT_EQ(Pathfinder::active(), oldPf);
    GameObject* newLevel = BuildLevel();
    Pathfinder* newPf = pathfinder;
    EXPECT_EQ(Pathfinder::active(), newPf);

    // The old level's graph goes at once; the new one stays live.
    engine().DestroyImmediate(oldLevel->transform()->Find("A*")->gameObject());
    EXPECT_EQ(Pathfinder::active(), newPf);
    newLevel->SetActive(false);
    EXPECT_EQ(Pathfinder::active(), nullptr);
    newLevel->SetActive(true);
    EXPECT_EQ(Pathfinder::active(), newPf);
    engine().Destroy(newLevel);
    StepPhysics();
    EXPECT_EQ(Pathfinder::active(), nullptr);
}

TEST_F(PathfinderTest, GraphRecordsAreReadAndCheckedFromTemplates) {
    GameObject* proto = LoadTemplateFromString(R"({"name": "A*", "components": [{"type": "Pathfinder", "graphs": [
        {"width": 8, "depth": 4, "nodeSize": 0.5, "center": [1, 2, 3], "rotation": [0, 90, 0],
         "groundRayHeight": 4, "sphere": true, "diameter": 1, "height": 1.5, "obstacleMask": 2048},
        {"width": 2}]}]})");
    ASSERT_NE(proto, nullptr);
    const Pathfinder* copy = engine().Instantiate(proto)->GetComponent<Pathfinder>();
    ASSERT_EQ(copy->graphs().size(), 2u);
    const GridGraph& a = *copy->graphs()[0];
    EXPECT_EQ(a.width, 8);
    EXPECT_EQ(a.depth, 4);
    EXPECT_FLOAT_EQ(a.nodeSize, 0.5f);
    EXPECT_EQ(a.center, Vector3(1, 2, 3));
    EXPECT_EQ(a.rotation, Vector3(0, 90, 0));
    EXPECT_FLOAT_EQ(a.groundRayHeight, 4.0f);
    EXPECT_TRUE(a.obstacleSphere);
    EXPECT_FLOAT_EQ(a.obstacleDiameter, 1.0f);
    EXPECT_FLOAT_EQ(a.obstacleHeight, 1.5f);
    EXPECT_EQ(a.obstacleMask, 2048u);
    EXPECT_EQ(copy->graphs()[1]->width, 2);
    EXPECT_FALSE(log().HasError());

    LoadTemplateFromString(R"({"name": "A*", "components": [{"type": "Pathfinder", "graphs": [
        {"width": -3, "nodeSize": 0}]}]})",
                           "bad-graph.json");
    EXPECT_TRUE(log().ContainsError("bad-graph.json"));
    EXPECT_TRUE(log().ContainsError("\"graphs\"[0].width"));
    EXPECT_TRUE(log().ContainsError("\"graphs\"[0].nodeSize"));
}

}  // namespace
}  // namespace engine
