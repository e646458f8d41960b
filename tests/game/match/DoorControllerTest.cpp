#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/AIContrller.h"
#include "game/core/CoreFixture.h"
#include "game/core/EventUtil.h"
#include "game/match/DoorController.h"

namespace Tamblewick::test {
namespace {

struct DoorEvents {
    std::vector<ItemEventStruct> seen;
    void On(const EventArg& arg) {
        if (const ItemEventStruct* e = arg.AsItemEvent()) seen.push_back(*e);
    }
};

// A 2-unit door hanging at the origin on a hinge about y, its leaf along +x, on the door layer.
class DoorControllerTest : public CoreFixture {
protected:
    DoorController* door = nullptr;
    engine::BoxCollider* leaf = nullptr;
    engine::HingeJoint* hinge = nullptr;

    void SetUp() override {
        CoreFixture::SetUp();
        engine::GameObject* proto = LoadTemplateFromString(R"({"name": "Door", "layer": 10, "components": [
            {"type": "Rigidbody", "mass": 5, "useGravity": false, "angularDrag": 2},
            {"type": "BoxCollider", "center": [1, 1.25, 0], "size": [2, 2.5, 0.2]},
            {"type": "HingeJoint", "anchor": [0, 0, 0], "axis": [0, 1, 0], "useSpring": true, "spring": 40,
             "damper": 10, "targetPosition": 0},
            {"type": "DoorController"}]})");
        ASSERT_NE(proto, nullptr);
        engine::GameObject* go = engine::Instantiate(proto);
        door = go->GetComponent<DoorController>();
        leaf = go->GetComponent<engine::BoxCollider>();
        hinge = go->GetComponent<engine::HingeJoint>();
        ASSERT_NE(door, nullptr);
        StepFixed(2);  // the hinge is made at the first step
        ASSERT_TRUE(hinge->isConnected());
    }

    // A character body standing at `at`, gravity off so only its moves count.
    engine::Rigidbody* Body(engine::GameObject* go, const engine::Vector3& at) {
        go->transform()->SetPosition(at);
        auto* rb = go->GetComponent<engine::Rigidbody>();
        rb->SetUseGravity(false);
        return rb;
    }
    // Moves the body along +z (negative speed: back) for `steps` physics steps.
    void Walk(engine::Rigidbody* rb, float speed, int steps) {
        for (int i = 0; i < steps; ++i) {
            rb->MovePosition(rb->position() + engine::Vector3(0, 0, speed * 0.02f));
            StepFixed(1);
        }
    }
    // Turns the door leaf to `degrees` about the hinge and lets physics and the door's frame catch up.
    void TurnTo(float degrees) {
        door->transform()->SetRotation(engine::Quaternion::Euler(0, degrees, 0));
        auto* rb = door->GetComponent<engine::Rigidbody>();
        rb->SetAngularVelocity(engine::Vector3::zero());
        StepFixed(1);
        rb->SetAngularVelocity(engine::Vector3::zero());
    }
};

TEST_F(DoorControllerTest, ACharacterWalkingIntoTheDoorPushesItOpen) {
    engine::GameObject* pusher = LoadTemplateFromString(R"({"name": "Pusher", "components": [
        {"type": "Rigidbody", "mass": 60, "freezeRotation": true},
        {"type": "CapsuleCollider", "center": [0, 1, 0], "radius": 0.4, "height": 2}]})");
    engine::Rigidbody* rb = Body(engine::Instantiate(pusher), {1.3f, 0, -2});
    Walk(rb, 3.0f, 60);
    EXPECT_GT(std::fabs(hinge->angle()), 30.0f);
    EXPECT_GT(rb->position().z, 0.5f) << "the character got through";
}

// Driven to exact angles: off from 90 degrees until back under 10.
TEST_F(DoorControllerTest, WideOpenDoorStopsCollidingUntilNearlyShut) {
    for (float sign : {1.0f, -1.0f}) {
        SCOPED_TRACE(sign);
        struct Step {
            float angle;
            bool colliderOn;
            bool isBack;
        };
        for (const Step s : {Step{80, true, false}, Step{0, true, false}, Step{95, false, true}, Step{45, false, true},
                             Step{12, false, true}, Step{9, true, false}, Step{45, true, false}}) {
            TurnTo(sign * s.angle);
            ASSERT_NEAR(std::fabs(hinge->angle()), s.angle, 1.0f);
            EXPECT_EQ(leaf->enabled(), s.colliderOn) << s.angle;
            EXPECT_EQ(door->isBack, s.isBack) << s.angle;
        }
        TurnTo(0);
    }
}

struct BumpCase {
    RolePlayType side;
    int eventsPerBump;
};

class DoorBumpTest : public DoorControllerTest, public ::testing::WithParamInterface<BumpCase> {};

TEST_P(DoorBumpTest, OnlyHidersBumpingTheDoorAreHeard) {
    const BumpCase c = GetParam();
    DoorEvents events;
    EventUtil::AddListener(GameEventType::ItemEvent, EventHandler::Bind(&events, &DoorEvents::On));

    engine::GameObject* go = engine::GameObject::Create("Character");
    auto* role = go->AddComponent<AIContrller>();
    role->Init(c.side);
    ASSERT_EQ(role->RolePlayType(), c.side);
    engine::Rigidbody* rb = Body(go, {1.2f, 0, -2.0f});
    StepFixed(1);
    events.seen.clear();  // nothing but the door may speak from here on

    const int bumps = 3;
    for (int i = 0; i < bumps; ++i) {
        Walk(rb, 4.0f, 20);   // into the leaf
        Walk(rb, -4.0f, 20);  // back off
        StepFixed(40);        // the spring closes the door
    }
    int doorEvents = 0;
    for (const ItemEventStruct& e : events.seen) {
        if (e.EventType != ItemEventType::Door) continue;
        ++doorEvents;
        EXPECT_EQ(e.Id, door->randomId);
        EXPECT_LT(engine::Vector3::Distance(e.Position, door->transform()->position()), 0.5f);
        EXPECT_EQ(e.EndTime, 0);
    }
    EXPECT_EQ(doorEvents, bumps * c.eventsPerBump);
}

INSTANTIATE_TEST_SUITE_P(Sides, DoorBumpTest,
                         ::testing::Values(BumpCase{RolePlayType::People, 1}, BumpCase{RolePlayType::Seeker, 0}));

}  // namespace
}  // namespace Tamblewick::test
