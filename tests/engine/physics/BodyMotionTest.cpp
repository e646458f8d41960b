// Bodies moving: MovePosition (free, blocked by a wall), a door on a hinge pushed open by a character,
// run-time switches of gravity and kinematic, and a seeded run that repeats exactly.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/math/Mathf.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsTestContext.h"

namespace engine::test {
namespace {

class BodyMotionTest : public PhysicsTestContext {
protected:
    // A character as the game builds it: capsule radius 0.8, height 3, mass 100, frozen rotation, walking.
    GameObject* Character(const Vector3& feet, const Vector3& velocity) {
        GameObject* go = CreateCapsule("Character", feet, 0.8f, 3.0f, 8, 100.0f);
        go->AddComponent<Walker>()->velocity = velocity;
        return go;
    }
    // A door on the door layer as the level importer makes it: a unit box scaled to 3 × 3 × 0.2, hinged at
    // its left edge (local x = -0.5) about y, limits ±120°, a weak spring closing it.
    GameObject* Door(const Vector3& center) {
        GameObject* door = CreateBox("Door", center, {3, 3, 0.2f}, 10, /*mass=*/2.0f);
        door->GetComponent<Rigidbody>()->SetUseGravity(false);
        auto* hinge = door->AddComponent<HingeJoint>();
        hinge->anchor = {-0.5f, 0, 0};
        hinge->axis = {0, 1, 0};
        hinge->useLimits = true;
        hinge->minLimit = -120;
        hinge->maxLimit = 120;
        hinge->useSpring = true;
        hinge->spring = 4;
        hinge->damper = 1;
        return door;
    }
};

TEST_F(BodyMotionTest, MovePositionReachesItsTargetInOneStep) {
    struct Case {
        const char* what;
        bool kinematic;
        bool gravity;
        float drag;
    };
    const Case cases[] = {
        {"dynamic", false, false, 0},
        {"dynamic with gravity", false, true, 0},
        {"dynamic with drag", false, true, 2.0f},
        {"kinematic", true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* ball = CreateSphere("Ball", {0, 5, 0}, 0.5f, 0, 1.0f);
        auto* body = ball->GetComponent<Rigidbody>();
        body->SetIsKinematic(c.kinematic);
        body->SetUseGravity(c.gravity);
        body->SetDrag(c.drag);
        body->SetVelocity({0, 1, 0});
        StepFixed();
        const Vector3 target = body->position() + Vector3{0.3f, 0, -0.2f};
        const Vector3 velocityBefore = body->velocity();
        body->MovePosition(target);
        StepFixed();
        EXPECT_NEAR(ball->transform()->position().x, target.x, 1e-4f);
        EXPECT_NEAR(ball->transform()->position().y, target.y, 1e-4f);
        EXPECT_NEAR(ball->transform()->position().z, target.z, 1e-4f);
        if (!c.kinematic) {
            EXPECT_NEAR(body->velocity().y, velocityBefore.y, 1e-4f);  // its own velocity is back
        }
        DestroyImmediate(ball);
    }
}

TEST_F(BodyMotionTest, CharacterWalkedIntoAWallStopsAtIt) {
    CreateFloor(0.0f, 17);
    CreateBox("Wall", {0, 1.5f, 6}, {10, 3, 1}, 11);  // face at z = 5.5
    GameObject* character = Character({0, 0, 0}, {0, 0, 8});
    StepFixed(100);  // 2 s at 8 units/s would carry it 16 units
    const Vector3 p = character->transform()->position();
    EXPECT_NEAR(p.z, 5.5f - 0.8f, 0.05f);
    EXPECT_NEAR(p.x, 0.0f, 1e-3f);
    EXPECT_NEAR(p.y, 0.0f, 0.05f);  // stays on the floor
    EXPECT_EQ(character->transform()->rotation(), Quaternion::identity());
}

TEST_F(BodyMotionTest, CharacterPushesAHingedDoorPastNinetyDegrees) {
    CreateFloor(0.0f, 17);
    GameObject* door = Door({0, 1.6f, 0});  // hinge line at x = -1.5
    auto* hinge = door->GetComponent<HingeJoint>();
    GameObject* character = Character({0.6f, 0, -3}, {0, 0, 8});
    StepFixed();
    ASSERT_TRUE(hinge->isConnected());
    EXPECT_NEAR(hinge->angle(), 0.0f, 1e-3f);
    const Vector3 pivot = door->transform()->TransformPoint({-0.5f, 0, 0});
    float widest = 0, freeEndXAtWidest = 0;
    for (int i = 0; i < 100; ++i) {
        StepFixed();
        if (std::fabs(hinge->angle()) > widest) {
            widest = std::fabs(hinge->angle());
            freeEndXAtWidest = door->transform()->TransformPoint({0.5f, 0, 0}).x;
        }
        // The hinge edge stays where it was (within a few centimetres while a 100 kg body shoves the 2 kg
        // door against its limit).
        ASSERT_LT(Vector3::Distance(door->transform()->TransformPoint({-0.5f, 0, 0}), pivot), 0.1f) << "step " << i;
    }
    EXPECT_GT(widest, 90.0f);
    EXPECT_LE(widest, 125.0f);                              // the limit holds (with Bullet's softness)
    EXPECT_GT(character->transform()->position().z, 2.0f);  // walked through the doorway
    // Swung round past the hinge line: the free end is now on the hinge's far side.
    EXPECT_LT(freeEndXAtWidest, -1.5f);
}

TEST_F(BodyMotionTest, HingeAngleIsSignedAsTheEnginesRotations) {
    GameObject* door = Door({0, 5, 0});
    auto* hinge = door->GetComponent<HingeJoint>();
    hinge->useSpring = false;
    StepFixed();
    ASSERT_TRUE(hinge->isConnected());
    // Turn it about the hinge line by +30° (the engine's sense), as a teleport.
    const Vector3 pivot = door->transform()->TransformPoint({-0.5f, 0, 0});
    const Quaternion turn = Quaternion::AngleAxis(30, Vector3::up());
    door->transform()->SetPositionAndRotation(pivot + turn * (door->transform()->position() - pivot), turn);
    StepFixed();
    EXPECT_NEAR(hinge->angle(), 30.0f, 0.5f);
    // A spring pulls it back to its target.
    hinge->useSpring = true;
    hinge->spring = 50;
    hinge->damper = 10;
    StepFixed(300);
    EXPECT_NEAR(hinge->angle(), 0.0f, 2.0f);
    hinge->targetPosition = -45;
    StepFixed(300);
    EXPECT_NEAR(hinge->angle(), -45.0f, 2.0f);
}

TEST_F(BodyMotionTest, DoorKeepsSwingingWithItsColliderSwitchedOff) {
    // As the game's door does past 90°: no collider, still a body on its hinge, turning as before. Two doors
    // let go from the same angle swing alike, one of them without its collider.
    GameObject* doors[2] = {Door({0, 5, 0}), Door({0, 5, 10})};
    StepFixed();  // hinges made
    for (GameObject* door : doors) {
        door->GetComponent<HingeJoint>()->spring = 20;
        const Vector3 pivot = door->transform()->TransformPoint({-0.5f, 0, 0});
        const Quaternion turn = Quaternion::AngleAxis(60, Vector3::up());
        door->transform()->SetPositionAndRotation(pivot + turn * (door->transform()->position() - pivot), turn);
    }
    doors[1]->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_FALSE(Physics::CheckSphere(doors[1]->transform()->position(), 0.05f));
    StepFixed(20);
    const float solid = doors[0]->GetComponent<HingeJoint>()->angle();
    const float open = doors[1]->GetComponent<HingeJoint>()->angle();
    EXPECT_LT(solid, 50.0f);  // the spring pulled it back some way
    EXPECT_NEAR(open, solid, 0.5f);
    doors[1]->GetComponent<BoxCollider>()->SetEnabled(true);
    EXPECT_TRUE(Physics::CheckSphere(doors[1]->transform()->position(), 0.05f));
}

TEST_F(BodyMotionTest, GravityAndKinematicSwitchAtRunTime) {
    GameObject* ball = CreateSphere("Ball", {0, 10, 0}, 0.5f, 0, 1.0f);
    auto* body = ball->GetComponent<Rigidbody>();
    body->SetUseGravity(false);
    StepFixed(10);
    EXPECT_NEAR(ball->transform()->position().y, 10.0f, 1e-5f);
    body->SetUseGravity(true);
    StepFixed(10);
    EXPECT_LT(ball->transform()->position().y, 9.9f);
    body->SetIsKinematic(true);
    const float held = ball->transform()->position().y;
    StepFixed(10);
    EXPECT_NEAR(ball->transform()->position().y, held, 1e-5f);
    // Fields written directly take effect at the next step too.
    body->isKinematic = false;
    StepFixed(10);
    EXPECT_LT(ball->transform()->position().y, held - 0.05f);
    body->useGravity = false;
    body->SetVelocity({});
    const float floating = ball->transform()->position().y;
    StepFixed(10);
    EXPECT_NEAR(ball->transform()->position().y, floating, 1e-4f);
}

TEST_F(BodyMotionTest, KinematicMovePushesDynamicBodies) {
    CreateFloor();
    GameObject* crate = CreateBox("Crate", {0, 0.5f, 2}, {1, 1, 1}, 0, 1.0f);
    GameObject* pusher = CreateBox("Pusher", {0, 0.6f, 0}, {1, 1, 1}, 0, 1.0f);
    auto* body = pusher->GetComponent<Rigidbody>();
    body->SetIsKinematic(true);
    for (int i = 1; i <= 50; ++i) {
        body->MovePosition({0, 0.6f, 0.06f * static_cast<float>(i)});
        StepFixed();
    }
    EXPECT_NEAR(pusher->transform()->position().z, 3.0f, 1e-4f);
    EXPECT_GT(crate->transform()->position().z, 3.0f + 0.9f);
}

TEST_F(BodyMotionTest, SeededRunRepeatsExactly) {
    auto run = [this] {
        CreateFloor();
        for (int i = 0; i < 5; ++i)
            CreateBox("Crate", {0.3f * static_cast<float>(i), 1.0f + 1.2f * static_cast<float>(i), 0}, {1, 1, 1}, 0,
                      1.0f);
        GameObject* character = Character({-3, 0, 0}, {6, 0, 0.5f});
        Door({4, 1.6f, 0});
        StepFixed(150);
        std::vector<float> state;
        engine().ForEachObject([&](GameObject* go) {
            const Vector3 p = go->transform()->position();
            const Quaternion q = go->transform()->rotation();
            state.insert(state.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
        });
        (void)character;
        return state;
    };
    const std::vector<float> first = run();
    RestartEngine(DefaultConfig());
    const std::vector<float> second = run();
    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
}

}  // namespace
}  // namespace engine::test
