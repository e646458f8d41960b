// Resting bodies fall asleep, and whatever can set a sleeping body moving wakes it.
#include <gtest/gtest.h>

#include <functional>

#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsTestContext.h"

namespace engine::test {
namespace {

constexpr int kFloorLayer = 17, kCrateLayer = 0, kGhostLayer = 5;  // ghosts pass through the floor
constexpr int kRestSteps = 200;                                    // four seconds

class SleepTest : public PhysicsTestContext {
protected:
    void SetUp() override {
        PhysicsTestContext::SetUp();
        // The case that moves the crate to the ghost layer needs this pair switched off
        // beforehand, so that the layer change alone takes the floor away.
        Physics::IgnoreLayerCollision(kGhostLayer, kFloorLayer);
    }
};

// Each case gets a fresh floor and crate, waits until the crate sleeps, disturbs it once, then
// checks both how far it went and that it is awake.
TEST_F(SleepTest, ARestingCrateSleepsAndEachWayOfMovingItWakesIt) {
    struct World {
        GameObject* floor;
        GameObject* crate;
        Rigidbody* body;
    };
    struct Case {
        const char* what;
        std::function<void(World&)> act;
        // Fixed steps between the act and the check: enough for a clear displacement, but few
        // enough that the crate has not come to rest and fallen asleep again, as it must still be
        // awake at the end.
        int steps;
        // The displacement includes what the act itself did. The teleport lifts the crate by 2, so
        // its limit of 1.8 asks for a fall of more than 0.2.
        std::function<bool(const Vector3& moved)> woke;  // from the displacement of the crate
    };
    const auto sideways = [](const Vector3& d) { return d.x > 0.2f; };
    const auto fell = [](const Vector3& d) { return d.y < -0.2f; };
    const Case cases[] = {
        {"moved", [](World& w) { w.body->MovePosition(w.body->position() + Vector3(1, 0, 0)); }, 1, sideways},
        {"given a velocity",
         [](World& w) {
             w.body->SetVelocity({3, 0, 0});
         },
         10, sideways},
        {"given an impulse",
         [](World& w) {
             w.body->AddForce({3, 0, 0}, ForceMode::VelocityChange);
         },
         10, sideways},
        {"pushed by a walking body",
         [this](World&) {
             // The walker's front face starts at x -1.5 and the crate's near face is at -0.5. At 3
             // units a second a step covers 0.06, so the gap of 1 closes after about 17 of the 40
             // steps and the rest push the crate.
             GameObject* walker = CreateBox("Walker", {-2, 0.5f, 0}, {1, 1, 1}, kCrateLayer, 1.0f);
             walker->AddComponent<Walker>()->velocity = {3, 0, 0};
         },
         40, sideways},
        {"pushed by a kinematic body",
         [this](World&) {
             // Centred at 0.6, the pusher has its underside at 0.1, clear of the floor.
             GameObject* pusher = CreateBox("Pusher", {-2, 0.6f, 0}, {1, 1, 1}, kCrateLayer, 1.0f);
             pusher->GetComponent<Rigidbody>()->SetIsKinematic(true);
             pusher->AddComponent<Walker>()->velocity = {3, 0, 0};
         },
         40, sideways},
        {"teleported into the air",
         [](World& w) { w.crate->transform()->SetPosition(w.crate->transform()->position() + Vector3(0, 2, 0)); }, 30,
         [](const Vector3& d) { return d.y < 1.8f; }},
        {"its layer pair with the floor switched off",
         [](World&) { Physics::IgnoreLayerCollision(kCrateLayer, kFloorLayer); }, 30, fell},
        {"moved to a layer that passes the floor", [](World& w) { w.crate->SetLayer(kGhostLayer); }, 30, fell},
        {"the floor taken away", [](World& w) { DestroyImmediate(w.floor); }, 30, fell},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The layer setting outlives the objects of a case. Without this reset, the crate of the
        // case after the one that switches the pair off would fall through its floor and never
        // come to rest.
        Physics::IgnoreLayerCollision(kCrateLayer, kFloorLayer, false);
        World w{};
        w.floor = CreateFloor(0, kFloorLayer);
        w.crate = CreateBox("Crate", {0, 0.5f, 0}, {1, 1, 1}, kCrateLayer, 1.0f);
        w.body = w.crate->GetComponent<Rigidbody>();
        StepFixed(kRestSteps);
        // A crate still awake here would prove nothing about waking, so the test stops.
        ASSERT_TRUE(w.body->IsSleeping());
        // Measured after settling, so that small movements while coming to rest do not count as
        // displacement.
        const Vector3 rest = w.crate->transform()->position();
        EXPECT_NEAR(rest.y, 0.5f, 0.05f) << "asleep on the floor";
        c.act(w);
        StepFixed(c.steps);
        EXPECT_TRUE(c.woke(w.crate->transform()->position() - rest))
            << "displaced by " << (w.crate->transform()->position() - rest).x << ", "
            << (w.crate->transform()->position() - rest).y;
        EXPECT_FALSE(w.body->IsSleeping());
        // Names are looked up until none is found, which also copes with a floor the case has
        // already destroyed and with walkers that only some cases create.
        for (const char* name : {"Floor", "Crate", "Walker", "Pusher"})
            while (GameObject* go = GameObject::Find(name)) DestroyImmediate(go);
    }
}

// A door at rest sleeps; a hinge made on it, and later a new target for its spring, turn it.
TEST_F(SleepTest, JointsAndTheirSpringsWakeASleepingDoor) {
    GameObject* door = CreateBox("Door", {0, 5, 0}, {3, 3, 0.2f}, 10, 2.0f);
    auto* body = door->GetComponent<Rigidbody>();
    // Nothing holds the door up, so under gravity it would keep falling instead of coming to rest.
    body->SetUseGravity(false);
    StepFixed(kRestSteps);
    ASSERT_TRUE(body->IsSleeping());
    auto* hinge = door->AddComponent<HingeJoint>();
    hinge->anchor = {-0.5f, 0, 0};
    hinge->useSpring = true;
    hinge->spring = 50;
    hinge->damper = 10;
    hinge->targetPosition = 30;
    StepFixed(150);
    EXPECT_NEAR(hinge->angle(), 30.0f, 2.0f) << "the new joint's spring turned it";
    // The door has to be asleep again before the target changes, or the second half would not test
    // waking.
    StepFixed(3 * kRestSteps);  // the swing dies down first
    ASSERT_TRUE(body->IsSleeping()) << "at rest at its target";
    // Only the joint's target is assigned and the body is not touched, so the wake-up has to come
    // from the joint.
    hinge->targetPosition = -30;
    StepFixed(150);
    EXPECT_NEAR(hinge->angle(), -30.0f, 2.0f) << "the spring's new target turned it";
}

}  // namespace
}  // namespace engine::test
