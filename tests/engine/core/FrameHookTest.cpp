// The engine calls only the frame hooks a component's class declares, however it was made; hooks it cannot
// see (protected overrides) are called as before.
#include <gtest/gtest.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "support/EngineFixture.h"

namespace engine {
namespace {

struct Counts {
    int fixed = 0, update = 0, late = 0;
};
Counts g_counts;

class Still : public Component {};
class Ticker : public Component {
public:
    void Update() override { ++g_counts.update; }
};
class Stepper : public Ticker {  // its Update comes from Ticker
public:
    void FixedUpdate() override { ++g_counts.fixed; }
};
class Hidden : public Component {
protected:
    void LateUpdate() override { ++g_counts.late; }
};

}  // namespace

ENGINE_COMPONENT(Stepper) {}
ENGINE_COMPONENT(Hidden) {}

namespace {

class FrameHookTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        g_counts = {};
    }
};

TEST_F(FrameHookTest, OnlyDeclaredHooksAreCalledForMadeAndCopiedComponents) {
    GameObject* go = GameObject::Create("Hooks");
    const Still* still = go->AddComponent<Still>();
    const Stepper* stepper = go->AddComponent<Stepper>();
    const Hidden* hidden = go->AddComponent<Hidden>();
    EXPECT_FALSE(still->hasHook(Component::kHookFixedUpdate) || still->hasHook(Component::kHookUpdate) ||
                 still->hasHook(Component::kHookLateUpdate));
    EXPECT_TRUE(stepper->hasHook(Component::kHookFixedUpdate) && stepper->hasHook(Component::kHookUpdate));
    EXPECT_FALSE(stepper->hasHook(Component::kHookLateUpdate));
    EXPECT_TRUE(hidden->hasHook(Component::kHookLateUpdate)) << "a protected override is still called";
    GameObject* copy = Instantiate(go);  // components made from the registered types
    ASSERT_NE(copy->GetComponent<Stepper>(), nullptr);
    EXPECT_FALSE(copy->GetComponent<Stepper>()->hasHook(Component::kHookLateUpdate));
    StepFrames(3, 0.02f);  // one physics step per frame
    EXPECT_EQ(g_counts.fixed, 6);
    EXPECT_EQ(g_counts.update, 6);
    EXPECT_EQ(g_counts.late, 6);
}

}  // namespace
}  // namespace engine
