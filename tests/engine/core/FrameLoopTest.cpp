// The frame loop's clock: fixed steps per frame time, the 1/3 s cap, bad frame times, and time scale.
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "support/EngineFixture.h"

namespace engine {
namespace {

// Counts the calls it gets and remembers the clock as seen from inside them.
class StepCounter : public Component {
public:
    int fixedSteps = 0, updates = 0;
    float lastFixedDelta = -1, lastDelta = -1;
    void FixedUpdate() override {
        ++fixedSteps;
        lastFixedDelta = Time::deltaTime();
    }
    void Update() override {
        ++updates;
        lastDelta = Time::deltaTime();
    }
};

class FrameLoopTest : public test::EngineFixture {};

TEST_F(FrameLoopTest, FixedStepsFollowTheAccumulatedAndCappedFrameTime) {
    struct Case {
        float frameSeconds;
        int frames;
        int fixedSteps;
        double elapsed;   // scaled seconds after the frames
        float deltaTime;  // as seen in Update
        int maxStepsPerFrame;
    };
    const Case cases[] = {
        {0.016f, 100, 80, 1.6, 0.016f, 1},
        {0.02f, 50, 50, 1.0, 0.02f, 1},
        {0.05f, 10, 25, 0.5, 0.05f, 3},
        {0.5f, 3, 50, 1.0, 1.0f / 3.0f, 17},  // a stall counts as 1/3 s
        {0.0f, 10, 0, 0.0, 0.0f, 0},
        // A broken clock reading is an empty frame: neither NaN nor a step back reaches time or the steps.
        {std::numeric_limits<float>::quiet_NaN(), 10, 0, 0.0, 0.0f, 0},
        {-0.5f, 10, 0, 0.0, 0.0f, 0},
        {std::numeric_limits<float>::infinity(), 3, 50, 1.0, 1.0f / 3.0f, 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frameSeconds);
        RestartEngine(DefaultConfig());
        StepCounter* counter = GameObject::Create("clock")->AddComponent<StepCounter>();
        int maxSteps = 0;
        for (int i = 0; i < c.frames; ++i) {
            engine().Tick(c.frameSeconds);
            maxSteps = std::max(maxSteps, engine().fixedStepsLastFrame());
        }
        EXPECT_EQ(counter->fixedSteps, c.fixedSteps);
        EXPECT_EQ(counter->updates, c.frames);
        EXPECT_EQ(maxSteps, c.maxStepsPerFrame);
        EXPECT_NEAR(Time::time(), c.elapsed, 1e-5);
        EXPECT_NEAR(Time::unscaledTime(), c.elapsed, 1e-5);
        EXPECT_FLOAT_EQ(counter->lastDelta, c.deltaTime);
        if (c.fixedSteps > 0) {
            EXPECT_FLOAT_EQ(counter->lastFixedDelta, 0.02f) << "deltaTime inside FixedUpdate is the step";
        }
        EXPECT_EQ(Time::frameCount(), c.frames);
    }
}

TEST_F(FrameLoopTest, TimeScaleScalesTimeAndFixedStepsWhileUnscaledTimeRunsOn) {
    struct Case {
        float scale;
        int fixedStepsPerSecond;
    };
    for (const Case& c : {Case{1, 50}, Case{0.5f, 25}, Case{2, 100}, Case{0, 0}}) {
        SCOPED_TRACE(c.scale);
        RestartEngine(DefaultConfig());
        StepCounter* counter = GameObject::Create("clock")->AddComponent<StepCounter>();
        Time::SetTimeScale(c.scale);
        StepFrames(50, 0.02f);
        EXPECT_EQ(counter->fixedSteps, c.fixedStepsPerSecond);
        EXPECT_EQ(counter->updates, 50) << "Update runs every frame, frozen or not";
        EXPECT_NEAR(Time::time(), c.scale * 1.0, 1e-5);
        EXPECT_NEAR(Time::unscaledTime(), 1.0, 1e-5);
        EXPECT_FLOAT_EQ(counter->lastDelta, 0.02f * c.scale);
        EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.02f);
    }
    // Unfreezing resumes the steps where they stopped.
    StepCounter* counter = GameObject::Create("late")->AddComponent<StepCounter>();
    Time::SetTimeScale(1);
    StepFrames(5, 0.02f);
    EXPECT_EQ(counter->fixedSteps, 5);
    EXPECT_NEAR(Time::time(), 0.1, 1e-5);
}

}  // namespace
}  // namespace engine
