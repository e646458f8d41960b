// The path-following agent on the walled test level, moved through a
// Rigidbody and through its transform.
#include "engine/nav/PathAgent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "NavSceneTest.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

using test::NavSceneTest;

float FlatDistance(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

struct AgentCase {
    const char* name;
    bool body;
};
constexpr AgentCase kCases[] = {{"rigidbody", true}, {"transform", false}};

class PathAgentTest : public NavSceneTest {
protected:
    // A character-sized walker, feet at `at`: a dynamic body with a capsule, or a bare object.
    PathAgent* SpawnWalker(const Vector3& at, bool body) {
        const std::string components = body ? R"({"type": "Rigidbody", "freezeRotation": true},
                      {"type": "CapsuleCollider", "radius": 0.5, "height": 2, "center": [0, 1, 0]},)"
                                            : "";
        GameObject* proto = LoadTemplateFromString(R"({"name": "Walker", "components": [)" + components +
                                                   R"({"type": "PathAgent", "speed": 5}]})");
        GameObject* go = engine().Instantiate(proto);
        go->transform()->SetPosition(at);
        return go->GetComponent<PathAgent>();
    }

    // Steps frames until the agent reports the end reached or `limit` seconds pass; the seconds it took.
    float WalkUntilReached(PathAgent* agent, float limit, float* closestToWall = nullptr) {
        const float start = Time::time();
        while (Time::time() - start < limit) {
            StepFrames(1);
            if (closestToWall) *closestToWall = std::min(*closestToWall, WallDistance(agent->transform()->position()));
            if (agent->reachedEndOfPath()) break;
        }
        return Time::time() - start;
    }
};

// Across the wall and back round its end to a second, moved destination;
// each time it stops within endReachedDistance and stays there.
TEST_F(PathAgentTest, WalksRoundTheWallAndStopsAtTheDestination) {
    BuildLevel();
    pathfinder->Scan();
    for (const AgentCase& c : kCases) {
        SCOPED_TRACE(c.name);
        PathAgent* agent = SpawnWalker({-5, 0, 0}, c.body);
        float closest = 1e9f;

        agent->SetDestination({5, 0, 0});
        // About 16 wu round the wall at 5 wu/s.
        EXPECT_LT(WalkUntilReached(agent, 6.0f, &closest), 6.0f);
        ASSERT_TRUE(agent->reachedEndOfPath());
        const Vector3 end = agent->path().back();
        EXPECT_LE(FlatDistance(agent->transform()->position(), end), agent->endReachedDistance + 1e-3f);
        EXPECT_LE(FlatDistance(end, {5, 0, 0}), 0.71f) << "the path ends at the destination's node";
        EXPECT_GT(closest, 0.4f) << "never through the wall";

        // The destination moves: it re-plans and goes there.
        agent->SetDestination({-5, 0, 7});
        StepFrames(3);
        EXPECT_FALSE(agent->reachedEndOfPath()) << "the new path replaced the finished one";
        EXPECT_LT(WalkUntilReached(agent, 8.0f, &closest), 8.0f);
        ASSERT_TRUE(agent->reachedEndOfPath());
        EXPECT_LE(FlatDistance(agent->transform()->position(), {-5, 0, 7}), 0.71f + agent->endReachedDistance);
        EXPECT_GT(closest, 0.4f);

        const Vector3 stop = agent->transform()->position();
        StepSeconds(1.0f);
        EXPECT_LT(FlatDistance(agent->transform()->position(), stop), 0.05f) << "stays at the end";
        EXPECT_LT(agent->velocity().magnitude(), 0.1f);
        EXPECT_NEAR(agent->transform()->up().y, 1.0f, 1e-4f) << "turns about y only";
        engine().DestroyImmediate(agent->gameObject());
    }
    EXPECT_FALSE(log().HasError());
}

// canMove off: it plans and wants to go, but stays put until allowed.
TEST_F(PathAgentTest, CanMoveFalseStandsStillButKeepsItsPath) {
    BuildLevel();
    pathfinder->Scan();
    for (const AgentCase& c : kCases) {
        SCOPED_TRACE(c.name);
        PathAgent* agent = SpawnWalker({-5, 0, 0}, c.body);
        agent->canMove = false;
        agent->SetDestination({5, 0, 0});
        StepSeconds(0.5f);  // settle the body on the floor
        const Vector3 start = agent->transform()->position();
        StepSeconds(2.0f);
        EXPECT_LT(FlatDistance(agent->transform()->position(), start), 0.02f);
        EXPECT_TRUE(agent->hasPath());
        EXPECT_GT(agent->desiredVelocity().magnitude(), 1.0f);
        EXPECT_GT(agent->remainingDistance(), 14.0f);

        agent->canMove = true;
        StepSeconds(1.0f);
        EXPECT_GT(FlatDistance(agent->transform()->position(), start), 3.0f);
        engine().DestroyImmediate(agent->gameObject());
    }
}

}  // namespace
}  // namespace engine
