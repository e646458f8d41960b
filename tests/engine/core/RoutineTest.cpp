// Timed routines and delayed calls of the frame loop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "support/EngineFixture.h"

namespace engine {
namespace {

std::vector<std::string> g_calls;

// Marks where Update and LateUpdate run, so a test sees when routines resume within the frame.
class Marker : public Component {
public:
    void Update() override { g_calls.push_back("Update"); }
    void LateUpdate() override { g_calls.push_back("LateUpdate"); }
};

// Sets a flag when the routine's frame is torn down, so a test can tell a stopped routine was freed.
struct FrameGuard {
    bool* freed;
    ~FrameGuard() { *freed = true; }
};

Routine Steps(bool* flag, bool* freed) {
    FrameGuard guard{freed};
    g_calls.push_back("begin@" + std::to_string(Time::frameCount()));
    co_await NextFrame();
    g_calls.push_back("frame@" + std::to_string(Time::frameCount()));
    co_await WaitForSeconds(0.5f);
    g_calls.push_back("seconds@" + std::to_string(Time::frameCount()));
    co_await WaitUntil([flag] { return *flag; });
    g_calls.push_back("until@" + std::to_string(Time::frameCount()));
    co_await WaitUntil([] { return true; });  // already true: no wait at all
    g_calls.push_back("end@" + std::to_string(Time::frameCount()));
}

Routine CountFrames(int* count, bool* freed) {
    FrameGuard guard{freed};
    for (;;) {
        ++*count;
        co_await NextFrame();
    }
}

Routine Realtime(bool* done) {
    co_await WaitForSecondsRealtime(0.25f);
    *done = true;
}

class RoutineTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        g_calls.clear();
    }
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(g_calls);
        return out;
    }
};

constexpr float kFrame = 0.125f;  // exact in binary, so "0.5 s" is exactly four frames

TEST_F(RoutineTest, WaitsResumeAfterUpdateAtTheRightFrame) {
    Marker* m = GameObject::Create("m")->AddComponent<Marker>();
    StepFrames(1, kFrame);  // frame 1
    Take();
    bool flag = false, freed = false;
    m->StartCoroutine(Steps(&flag, &freed));
    EXPECT_EQ(Take(), (std::vector<std::string>{"begin@1"})) << "runs at once up to its first wait";

    StepFrames(1, kFrame);  // frame 2: the frame wait is over, after Update and before LateUpdate
    EXPECT_EQ(Take(), (std::vector<std::string>{"Update", "frame@2", "LateUpdate"}));
    StepFrames(3, kFrame);
    for (const auto& c : Take()) EXPECT_EQ(c.find("seconds"), std::string::npos) << c;
    StepFrames(1, kFrame);  // frame 6 = 4 frames × 0.125 s after the wait began
    EXPECT_EQ(Take(), (std::vector<std::string>{"Update", "seconds@6", "LateUpdate"}));
    StepFrames(5, kFrame);
    Take();
    EXPECT_FALSE(freed);
    flag = true;
    StepFrames(1, kFrame);
    EXPECT_EQ(Take(), (std::vector<std::string>{"Update", "until@12", "end@12", "LateUpdate"}));
    EXPECT_TRUE(freed) << "a finished routine is freed";
}

TEST_F(RoutineTest, RoutineOfADeactivatedOrDestroyedObjectStops) {
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "deactivated");
        GameObject* parent = GameObject::Create("parent");
        GameObject* go = GameObject::Create("runner");
        go->transform()->SetParent(parent->transform(), false);
        Marker* m = go->AddComponent<Marker>();
        int count = 0;
        bool freed = false;
        m->StartCoroutine(CountFrames(&count, &freed));
        StepFrames(3, kFrame);
        EXPECT_EQ(count, 4);
        if (destroy) Destroy(go);
        else parent->SetActive(false);  // an ancestor is enough
        StepFrames(3, kFrame);
        // A doomed object still runs its routines in the frame it is destroyed in; a deactivated one stops at once.
        EXPECT_EQ(count, destroy ? 5 : 4);
        EXPECT_TRUE(freed);
        if (!destroy) {
            parent->SetActive(true);
            StepFrames(2, kFrame);
            EXPECT_EQ(count, 4) << "a stopped routine does not come back on reactivation";
        }
        DestroyImmediate(parent);
    }
    // Stopping by handle works the same way.
    Marker* m = GameObject::Create("m")->AddComponent<Marker>();
    int count = 0;
    bool freed = false;
    RoutineHandle h = m->StartCoroutine(CountFrames(&count, &freed));
    StepFrames(1, kFrame);
    m->StopCoroutine(h);
    StepFrames(2, kFrame);
    EXPECT_EQ(count, 2);
    EXPECT_TRUE(freed);
}

TEST_F(RoutineTest, DelayedCallsRunAfterUpdateOnceDueAndNeverForADestroyedOwner) {
    Marker* m = GameObject::Create("m")->AddComponent<Marker>();
    Marker* doomed = GameObject::Create("doomed")->AddComponent<Marker>();
    Marker* cancelled = GameObject::Create("cancelled")->AddComponent<Marker>();
    StepFrames(1, kFrame);
    Take();
    int calls = 0, doomedCalls = 0, cancelledCalls = 0;
    m->Invoke(
        [&] {
            g_calls.push_back("invoke");
            ++calls;
        },
        0.5f);
    doomed->Invoke([&] { ++doomedCalls; }, 0.25f);
    cancelled->Invoke([&] { ++cancelledCalls; }, 0.25f);
    cancelled->CancelInvoke();
    Destroy(doomed->gameObject());
    StepFrames(3, kFrame);
    EXPECT_EQ(calls, 0);
    Take();
    StepFrames(1, kFrame);
    EXPECT_EQ(Take(), (std::vector<std::string>{"Update", "Update", "invoke", "LateUpdate", "LateUpdate"}));
    StepFrames(8, kFrame);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(doomedCalls, 0);
    EXPECT_EQ(cancelledCalls, 0);
}

TEST_F(RoutineTest, FrozenTimeHoldsScaledWaitsButNotRealtimeOnes) {
    Marker* m = GameObject::Create("m")->AddComponent<Marker>();
    bool realDone = false;
    int invoked = 0, ownerless = 0;
    m->StartCoroutine(Realtime(&realDone));
    m->Invoke([&] { ++invoked; }, 0.25f);
    engine().Invoke(
        nullptr, [&] { ++ownerless; }, 0.25f, /*realtime=*/true);
    Time::SetTimeScale(0);
    StepFrames(3, kFrame);
    EXPECT_TRUE(realDone);
    EXPECT_EQ(ownerless, 1);
    EXPECT_EQ(invoked, 0) << "scaled delay while frozen";
    Time::SetTimeScale(1);
    StepFrames(2, kFrame);
    EXPECT_EQ(invoked, 1);
}

}  // namespace
}  // namespace engine
