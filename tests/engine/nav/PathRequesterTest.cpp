// Path requests: when results arrive, what replaces or drops them, and the
// per-step budget of the path service.
#include "engine/nav/PathRequester.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "NavSceneTest.h"
#include "engine/core/Engine.h"
#include "engine/nav/PathService.h"

namespace engine {
namespace {

using test::NavSceneTest;

float FlatDistance(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

class PathRequesterTest : public NavSceneTest {
protected:
    PathRequester* NewRequester(const std::string& name = "Seeker") {
        return GameObject::Create(name)->AddComponent<PathRequester>();
    }
};

// Across the wall: the straight line is blocked, so the path goes round an end.
TEST_F(PathRequesterTest, ResultArrivesAfterAPhysicsStepAndGoesRoundTheWall) {
    BuildLevel();
    pathfinder->Scan();
    PathRequester* r = NewRequester();
    int calls = 0;
    bool duringStep = false;
    Path got;
    r->StartPath({-5, 0, 0}, {5, 0, 0}, [&](const Path& p) {
        ++calls;
        duringStep = engine().inFixedStep();
        got = p;
    });
    EXPECT_EQ(calls, 0) << "never inside StartPath";
    EXPECT_FALSE(r->IsDone());
    engine().Tick(0.01f);  // half a step: no physics step yet
    EXPECT_EQ(calls, 0);
    engine().Tick(0.01f);
    ASSERT_EQ(calls, 1);
    EXPECT_TRUE(duringStep) << "served between physics steps, inside the fixed-step phase";
    EXPECT_TRUE(r->IsDone());

    EXPECT_EQ(got.status, PathStatus::Complete);
    ASSERT_GE(got.vectorPath.size(), 3u);
    EXPECT_LE(FlatDistance(got.vectorPath.front(), {-5, 0, 0}), 0.71f);
    EXPECT_LE(FlatDistance(got.vectorPath.back(), {5, 0, 0}), 0.71f);
    // Round the end of the wall (z beyond ±5) and back: at least 2 × √(5² + 5²).
    EXPECT_GT(got.length, 14.0f);
    float minWall = 1e9f;
    for (const Vector3& p : got.vectorPath) minWall = std::min(minWall, WallDistance(p));
    EXPECT_GT(minWall, 0.5f) << "smoothing may cut corners a little, never into the wall";
    EXPECT_EQ(r->lastPath().vectorPath, got.vectorPath);

    StepPhysics(3);
    EXPECT_EQ(calls, 1) << "one request, one result";
}

TEST_F(PathRequesterTest, ANewRequestReplacesThePendingOne) {
    BuildLevel();
    pathfinder->Scan();
    PathRequester* r = NewRequester();
    int first = 0, second = 0;
    Vector3 end;
    r->StartPath({-5, 0, 0}, {5, 0, 0}, [&](const Path&) { ++first; });
    r->StartPath({-5, 0, 0}, {-5, 0, 8}, [&](const Path& p) {
        ++second;
        end = p.vectorPath.back();
    });
    EXPECT_EQ(engine().System<PathService>().queuedCount(), 1);
    StepPhysics(3);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_LE(FlatDistance(end, {-5, 0, 8}), 0.71f);
}

// Every way a pending request can be abandoned; none of them calls back.
TEST_F(PathRequesterTest, AbandonedRequestsNeverCallBack) {
    struct Case {
        const char* name;
        std::function<void(PathRequester*)> abandon;
    };
    const Case cases[] = {
        {"object destroyed at once", [this](PathRequester* r) { engine().DestroyImmediate(r->gameObject()); }},
        // Destroyed at the end of a frame without a physics step, before its turn came.
        {"object destroyed at frame end",
         [this](PathRequester* r) {
             engine().Destroy(r->gameObject());
             engine().Tick(0.0f);
         }},
        {"component destroyed at frame end",
         [this](PathRequester* r) {
             engine().Destroy(r);
             engine().Tick(0.0f);
         }},
        {"object deactivated", [](PathRequester* r) { r->gameObject()->SetActive(false); }},
        {"component disabled", [](PathRequester* r) { r->SetEnabled(false); }},
        {"cancelled", [](PathRequester* r) { r->CancelCurrentPath(); }},
    };
    BuildLevel();
    pathfinder->Scan();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PathRequester* r = NewRequester();
        int calls = 0;
        r->StartPath({-5, 0, 0}, {5, 0, 0}, [&](const Path&) { ++calls; });
        c.abandon(r);
        StepPhysics(2);
        EXPECT_EQ(calls, 0);
    }
    EXPECT_FALSE(log().HasError());

    // A disabled requester refuses new requests outright.
    PathRequester* off = NewRequester("Off");
    off->SetEnabled(false);
    int calls = 0;
    off->StartPath({-5, 0, 0}, {5, 0, 0}, [&](const Path&) { ++calls; });
    StepPhysics(2);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(log().ContainsError("PathRequester on \"Off\": StartPath while inactive"));
}

// Without a live, scanned graph the request still completes, with nothing to follow.
TEST_F(PathRequesterTest, NoGraphGivesAnEmptyResult) {
    for (bool withLevel : {false, true}) {
        SCOPED_TRACE(withLevel ? "level not scanned" : "no level");
        if (withLevel) BuildLevel();
        PathRequester* r = NewRequester();
        int calls = 0;
        Path got;
        got.vectorPath.push_back({1, 2, 3});
        r->StartPath({-5, 0, 0}, {5, 0, 0}, [&](const Path& p) {
            ++calls;
            got = p;
        });
        StepPhysics();
        ASSERT_EQ(calls, 1);
        EXPECT_TRUE(got.error());
        EXPECT_EQ(got.status, PathStatus::NoStart);
    }
}

// Oldest first, at most maxRequestsPerStep searches per step; a request made
// inside a callback waits its turn behind the others.
TEST_F(PathRequesterTest, RequestsAreServedInOrderWithinThePerStepBudget) {
    BuildLevel();
    pathfinder->Scan();
    engine().System<PathService>().maxRequestsPerStep = 2;
    std::vector<PathRequester*> rs;
    std::vector<int> order;
    for (const char* name : {"R0", "R1", "R2", "R3", "R4"}) rs.push_back(NewRequester(name));
    bool again = true;
    for (int i = 0; i < 5; ++i)
        rs[i]->StartPath({-5, 0, 0}, {5, 0, static_cast<float>(i)}, [&, i](const Path&) {
            order.push_back(i);
            if (i == 0 && again) {
                again = false;
                rs[0]->StartPath({-5, 0, 0}, {5, 0, 0}, [&](const Path&) { order.push_back(10); });
            }
        });
    StepPhysics();
    EXPECT_EQ(order, (std::vector<int>{0, 1}));
    StepPhysics();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
    StepPhysics();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 10}));
    StepPhysics();
    EXPECT_EQ(order.size(), 6u);
}

// A budget of one expansion per step: the search across the wall is cut off
// step after step and carries on where it was; the path is the one an
// unbounded step finds, and the request queued behind it waits its turn.
TEST_F(PathRequesterTest, ASearchCutOffByTheBudgetCarriesOnAtTheNextStep) {
    BuildLevel();
    pathfinder->Scan();
    PathService& service = engine().System<PathService>();
    PathRequester* r = NewRequester("Far");
    PathRequester* next = NewRequester("Next");

    Path unbounded;
    r->StartPath({-5, 0, 0}, {5, 0, 0}, [&](const Path& p) { unbounded = p; });
    StepPhysics();
    ASSERT_TRUE(unbounded.complete());
    ASSERT_GT(unbounded.expanded, 3);

    service.maxExpansionsPerStep = 1;
    std::vector<std::string> order;
    Path got;
    r->StartPath({-5, 0, 0}, {5, 0, 0}, [&](const Path& p) {
        order.push_back("Far");
        got = p;
    });
    next->StartPath({-5, 0, 0}, {-5, 0, 3}, [&](const Path&) { order.push_back("Next"); });
    int steps = 0;
    while (order.empty() && steps < 200) {
        StepPhysics();
        ++steps;
    }
    EXPECT_GE(steps, unbounded.expanded);
    EXPECT_EQ(order, std::vector<std::string>{"Far"});
    EXPECT_EQ(got.vectorPath, unbounded.vectorPath);
    EXPECT_EQ(got.expanded, unbounded.expanded);
    StepPhysics(20);
    EXPECT_EQ(order, (std::vector<std::string>{"Far", "Next"}));
}

// What happens to a search under way when its request changes: a new request
// starts over in its place, a cancel drops it, a re-scan starts it over.
TEST_F(PathRequesterTest, ASearchUnderWayFollowsItsRequest) {
    BuildLevel();
    pathfinder->Scan();
    engine().System<PathService>().maxExpansionsPerStep = 1;
    auto runUntilDone = [this](PathRequester* r) {
        for (int i = 0; i < 200 && !r->IsDone(); ++i) StepPhysics();
    };

    PathRequester* r = NewRequester();
    int first = 0, second = 0;
    Vector3 end;
    r->StartPath({-5, 0, 0}, {5, 0, 0}, [&](const Path&) { ++first; });
    StepPhysics();
    ASSERT_FALSE(r->IsDone()) << "the budget should have cut the search off";
    r->StartPath({-5, 0, 0}, {5, 0, 8}, [&](const Path& p) {
        ++second;
        end = p.vectorPath.back();
    });
    runUntilDone(r);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_LE(FlatDistance(end, {5, 0, 8}), 0.71f);

    int cancelled = 0;
    r->StartPath({-5, 0, 0}, {5, 0, 0}, [&](const Path&) { ++cancelled; });
    StepPhysics();
    r->CancelCurrentPath();
    PathRequester* other = NewRequester("Other");
    int others = 0;
    other->StartPath({-5, 0, 0}, {-5, 0, 3}, [&](const Path&) { ++others; });
    runUntilDone(other);
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(others, 1);

    Path got;
    r->StartPath({-5, 0, 0}, {5, 0, 0}, [&](const Path& p) { got = p; });
    StepPhysics();
    pathfinder->Scan();
    runUntilDone(r);
    EXPECT_TRUE(got.complete());
    EXPECT_LE(FlatDistance(got.vectorPath.back(), {5, 0, 0}), 0.71f);
    EXPECT_FALSE(log().HasError());
}

}  // namespace
}  // namespace engine
