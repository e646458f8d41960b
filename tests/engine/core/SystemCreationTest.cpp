// Systems created from inside another system's hook (a click that plays the first sound) join the frame
// loop safely: the running hook loop is not disturbed and the new systems run from the next hook on.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"
#include "support/EngineFixture.h"

namespace engine {
namespace {

std::vector<int>* g_calls = nullptr;

template <int N>
struct Late : EngineSystem {
    int order() const override { return N; }
    void BeginFrame() override { g_calls->push_back(N); }
    void Render() override { g_calls->push_back(100 + N); }
};

// Creates a handful of systems, before and after itself in the order, on its first BeginFrame.
struct Spawner : EngineSystem {
    int order() const override { return 50; }
    void BeginFrame() override {
        g_calls->push_back(50);
        if (done) return;
        done = true;
        Engine& e = Engine::Get();
        e.System<Late<10>>();
        e.System<Late<60>>();
        e.System<Late<20>>();
        e.System<Late<70>>();
    }
    bool done = false;
};

class SystemCreationTest : public test::EngineFixture {};

TEST_F(SystemCreationTest, SystemsMadeDuringAHookJoinAfterItInOrder) {
    std::vector<int> calls;
    g_calls = &calls;
    engine().System<Spawner>();
    engine().System<Late<80>>();  // runs after the spawner in the same loop
    StepFrames(1);
    // Frame 1: the systems that existed begin the frame; the new ones join from Render on, in order.
    EXPECT_EQ(calls, (std::vector<int>{50, 80, 110, 120, 160, 170, 180}));
    calls.clear();
    StepFrames(1);
    EXPECT_EQ(calls, (std::vector<int>{10, 20, 50, 60, 70, 80, 110, 120, 160, 170, 180}));
    g_calls = nullptr;
}

}  // namespace
}  // namespace engine
