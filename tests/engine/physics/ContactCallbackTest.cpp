// Trigger and collision enter/exit callbacks: counts on both sides, Unity's body rule, and contacts ended by
// disabling, deactivating or destroying a collider while touching.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsTestContext.h"

namespace engine::test {
namespace {

// The tests share one pattern: hand both objects to Log before the first step, move or switch
// something, then compare journals. An entry is a sign for enter or exit, T or C for trigger or
// collision, and the other collider's object name, so "+T:Walker" is a trigger enter. Comparing
// whole journals also catches duplicates and wrong order.
class ContactCallbackTest : public PhysicsTestContext {
protected:
    // A kinematic capsule walked with MovePosition along +z from z = 0 through a static trigger box at z 3..5.
    struct TriggerScene {
        GameObject* walker;
        GameObject* volume;
    };
    // The capsule starts at z = 0 with its front at 0.5, well short of the box's near face at 3,
    // so no contact exists until a test moves it. It is dynamic unless the caller asks for a
    // kinematic one.
    TriggerScene MakeTriggerScene(bool kinematicWalker = false) {
        GameObject* walker = CreateCapsule("Walker", {0, 0.1f, 0}, 0.5f, 2.0f);
        auto* body = walker->GetComponent<Rigidbody>();
        // There is no floor in this scene. With gravity on, a dynamic walker would sink during
        // steps that give it no new target.
        body->SetUseGravity(false);
        body->SetIsKinematic(kinematicWalker);
        GameObject* volume = CreateBox("Volume", {0, 1, 4}, {2, 2, 2}, 0, 0, /*trigger=*/true);
        Log(walker);
        Log(volume);
        return {walker, volume};
    }
    // z is an absolute position, not a distance. The single step carries the walker all the way
    // there, so the callbacks for that position can be read as soon as this returns.
    void Walk(GameObject* walker, float z) {
        walker->GetComponent<Rigidbody>()->MovePosition({0, 0.1f, z});
        StepFixed();
    }
    // Between the cases of a table.
    void ClearScene() { engine().DestroyScene(engine().activeScene()); }
};

TEST_F(ContactCallbackTest, TriggerEnterAndExitOncePerPassOnBothSides) {
    for (bool kinematic : {false, true}) {
        SCOPED_TRACE(kinematic ? "kinematic walker" : "dynamic walker");
        auto [walker, volume] = MakeTriggerScene(kinematic);
        int enteredAtStep = -1, leftAtStep = -1;
        for (int step = 0; step < 30; ++step) {
            // Step 7 reaches z = 2.4, front at 2.9, still outside; step 8 puts the front at 3.2.
            // On the way out, step 17 leaves the back at 4.9 and step 18 at 5.2.
            Walk(walker, 0.3f * static_cast<float>(step + 1));
            // Only the first step that shows a callback is kept. If none comes, the value stays -1
            // and the checks below fail.
            if (enteredAtStep < 0 && Log(volume)->triggerEnters) enteredAtStep = step;
            if (leftAtStep < 0 && Log(volume)->triggerExits) leftAtStep = step;
        }
        EXPECT_EQ(Log(volume)->journal, (std::vector<std::string>{"+T:Walker", "-T:Walker"}));
        EXPECT_EQ(Log(walker)->journal, (std::vector<std::string>{"+T:Volume", "-T:Volume"}));
        // Exact, not a step late: the capsule (radius 0.5) first overlaps z >= 3 at z = 2.7 (step 8) and first
        // clears z = 5 at z = 5.7 (step 18).
        EXPECT_EQ(enteredAtStep, 8);
        EXPECT_EQ(leftAtStep, 18);
        // Without this, the first pass's walker and volume would still be there in the second pass
        // and could add their own contacts.
        ClearScene();
    }
}

TEST_F(ContactCallbackTest, NoTriggerEventsWithoutABodyOnEitherSide) {
    GameObject* volume = CreateBox("Volume", {0, 1, 0}, {2, 2, 2}, 0, 0, true);
    GameObject* crate = CreateBox("Crate", {0, 1, 0}, {1, 1, 1});                         // static, inside the trigger
    GameObject* ball = CreateSphere("Ball", {0, 1, 0.5f}, 0.3f, 0, 0, /*trigger=*/true);  // static trigger too
    StepFixed(3);
    // All three shapes overlap each other: the ball spans z 0.2 to 0.8, inside both boxes. The
    // silence therefore comes from the missing bodies, not from a missing overlap.
    EXPECT_EQ(Log(volume)->journal.size(), 0u);
    EXPECT_EQ(Log(crate)->journal.size(), 0u);
    EXPECT_EQ(Log(ball)->journal.size(), 0u);
    // A body joining the crate makes it count, for both triggers.
    auto* body = crate->AddComponent<Rigidbody>();
    // Kinematic, so the crate stays put instead of falling out of the volume.
    body->SetIsKinematic(true);
    StepFixed();
    // One enter for each trigger. Only the count is checked, so the order of the two is left open.
    EXPECT_EQ(Log(crate)->journal.size(), 2u);
    // No "+T:Ball" here: the volume and the ball still have no body between them.
    EXPECT_EQ(Log(volume)->journal, (std::vector<std::string>{"+T:Crate"}));
    EXPECT_EQ(Log(ball)->journal, (std::vector<std::string>{"+T:Crate"}));
}

TEST_F(ContactCallbackTest, LeavingTheWorldWhileInsideEndsTheContactAtOnce) {
    enum class How {
        DisableTrigger,
        DisableWalkerCollider,
        DeactivateWalker,
        DestroyTriggerNow,
        DestroyTriggerAtFrameEnd
    };
    struct Case {
        const char* what;
        How how;
        bool walkerHearsExit;
        bool volumeHearsExit;
    };
    const Case cases[] = {
        {"trigger disabled", How::DisableTrigger, true, true},
        {"walker's capsule disabled", How::DisableWalkerCollider, true, true},
        {"walker deactivated", How::DeactivateWalker, true, true},
        {"trigger destroyed at once", How::DestroyTriggerNow, true, true},
        {"trigger destroyed at the end of the frame", How::DestroyTriggerAtFrameEnd, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto [walker, volume] = MakeTriggerScene();
        // One step takes the walker to the centre of the box. It is not moved again, so an exit
        // can only come from the switch below.
        Walk(walker, 4.0f);  // inside
        ASSERT_EQ(Log(walker)->triggerEnters, 1);
        // Both logs are fetched while their objects are alive. The walker is never destroyed here,
        // so its log stays readable in every case.
        ContactLog* walkerLog = Log(walker);
        ContactLog* volumeLog = Log(volume);
        switch (c.how) {
            case How::DisableTrigger: volume->GetComponent<BoxCollider>()->SetEnabled(false); break;
            case How::DisableWalkerCollider: walker->GetComponent<CapsuleCollider>()->SetEnabled(false); break;
            case How::DeactivateWalker: walker->SetActive(false); break;
            case How::DestroyTriggerNow: DestroyImmediate(volume); break;
            case How::DestroyTriggerAtFrameEnd: Destroy(volume); break;
        }
        // Disabling and deactivating act at once; destruction at the end of the frame.
        if (c.how == How::DestroyTriggerAtFrameEnd) {
            EXPECT_EQ(walkerLog->triggerExits, 0);
            StepFixed();
        }
        // Apart from destruction at frame end, no step has run since the switch, so the exit must
        // have been delivered inside that call.
        EXPECT_EQ(walkerLog->triggerExits, c.walkerHearsExit ? 1 : 0);
        // A destroyed volume takes its log with it, so volumeLog must not be read in those two
        // cases.
        if (c.how != How::DestroyTriggerNow && c.how != How::DestroyTriggerAtFrameEnd) {
            EXPECT_EQ(volumeLog->triggerExits, c.volumeHearsExit ? 1 : 0);
        }
        StepFixed(3);  // nothing more, and no new enter
        EXPECT_EQ(walkerLog->triggerEnters, 1);
        EXPECT_EQ(walkerLog->triggerExits, 1);
        ClearScene();
    }
}

TEST_F(ContactCallbackTest, ReenablingInsideEntersAgain) {
    auto [walker, volume] = MakeTriggerScene();
    Walk(walker, 4.0f);
    auto* box = volume->GetComponent<BoxCollider>();
    box->SetEnabled(false);
    StepFixed();
    box->SetEnabled(true);
    StepFixed();
    // The walker stays at z = 4 throughout, so the second enter comes from the collider's return
    // alone.
    EXPECT_EQ(Log(walker)->journal, (std::vector<std::string>{"+T:Volume", "-T:Volume", "+T:Volume"}));
}

TEST_F(ContactCallbackTest, AHandlerDeactivatingItsTriggerOnEnterGetsTheExitAfterTheEnter) {
    auto [walker, volume] = MakeTriggerScene();
    // As a coin does when picked up.
    Log(volume)->hook = [](ContactLog& log, const std::string& what) {
        // Deactivating here ends the contact while its enter is still being handled. The sign test
        // keeps the hook from acting again on the exit that follows.
        if (what[0] == '+') log.gameObject()->SetActive(false);
    };
    Walk(walker, 4.0f);
    // Both sides must hear the enter before the exit, whichever of them is told first.
    EXPECT_EQ(Log(walker)->journal, (std::vector<std::string>{"+T:Volume", "-T:Volume"}));
    EXPECT_EQ(Log(volume)->journal, (std::vector<std::string>{"+T:Walker", "-T:Walker"}));
}

TEST_F(ContactCallbackTest, CollisionEnterOnceWhileRestingExitWhenLifted) {
    GameObject* floor = CreateFloor();
    GameObject* crate = CreateBox("Crate", {0, 1.0f, 0}, {1, 1, 1}, 0, /*mass=*/1.0f);
    Log(floor);
    Log(crate);
    StepFixed(100);  // falls 0.5, lands, rests
    EXPECT_EQ(Log(crate)->journal, (std::vector<std::string>{"+C:Floor"}));
    EXPECT_EQ(Log(floor)->journal, (std::vector<std::string>{"+C:Crate"}));
    EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.02f);
    // The crate heard it with the floor's data, the floor with the crate's.
    const Collision& heard = Log(crate)->lastCollision;
    EXPECT_EQ(heard.gameObject(), floor);
    EXPECT_EQ(heard.rigidbody(), nullptr);
    // An assert, because GetContact(0) below needs at least one contact.
    ASSERT_GT(heard.contactCount, 0);
    EXPECT_NEAR(heard.GetContact(0).normal.y, 1.0f, 1e-3f);  // from the floor towards the crate
    EXPECT_EQ(Log(floor)->lastCollision.rigidbody(), crate->GetComponent<Rigidbody>());
    EXPECT_NEAR(Log(floor)->lastCollision.GetContact(0).normal.y, -1.0f, 1e-3f);

    crate->transform()->SetPosition({0, 3, 0});  // teleport up
    StepFixed();
    EXPECT_EQ(Log(crate)->journal, (std::vector<std::string>{"+C:Floor", "-C:Floor"}));
    EXPECT_EQ(Log(floor)->journal, (std::vector<std::string>{"+C:Crate", "-C:Crate"}));
}

TEST_F(ContactCallbackTest, DisablingOrDestroyingARestingBodyEndsItsCollision) {
    for (int how = 0; how < 3; ++how) {
        SCOPED_TRACE(how);
        GameObject* floor = CreateFloor();
        // Centre at half its height: the crate starts resting on the floor, so a few steps are
        // enough for the enter.
        GameObject* crate = CreateBox("Crate", {0, 0.5f, 0}, {1, 1, 1}, 0, 1.0f);
        Log(floor);
        Log(crate);
        StepFixed(5);
        ASSERT_EQ(Log(floor)->collisionEnters, 1);
        if (how == 0) crate->GetComponent<BoxCollider>()->SetEnabled(false);
        if (how == 1) crate->SetActive(false);
        if (how == 2) DestroyImmediate(crate);
        // Checked before another step, so the exit has to come from the switch itself.
        EXPECT_EQ(Log(floor)->journal, (std::vector<std::string>{"+C:Crate", "-C:Crate"}));
        if (how < 2) {
            EXPECT_EQ(Log(crate)->collisionExits, 1);
        }
        StepFixed(3);
        EXPECT_EQ(Log(floor)->collisionEnters, 1);
        ClearScene();
    }
}

TEST_F(ContactCallbackTest, KinematicAgainstStaticIsNoCollision) {
    CreateFloor();
    // The underside is at 0.4 - 0.5 = -0.1, so the platform really does cut into the floor. A
    // kinematic body is enough for trigger events, but not for a collision with a static collider.
    GameObject* platform = CreateBox("Platform", {0, 0.4f, 0}, {2, 1, 2}, 0, 1.0f);
    platform->GetComponent<Rigidbody>()->SetIsKinematic(true);
    StepFixed(5);
    EXPECT_EQ(Log(platform)->journal.size(), 0u);
}

TEST_F(ContactCallbackTest, BodyObjectHearsItsChildCollidersContacts) {
    GameObject* floor = CreateFloor();
    GameObject* cart = GameObject::Create("Cart");
    cart->transform()->SetPosition({0, 1, 0});
    // The only collider is a sphere, which could roll and carry the cart round with it.
    cart->AddComponent<Rigidbody>()->SetFreezeRotation(true);
    // Created without a mass, so the wheel has no body of its own and its collider belongs to the
    // cart's.
    GameObject* wheel = CreateSphere("Wheel", {0, 0.7f, 0}, 0.3f);
    wheel->transform()->SetParent(cart->transform());
    ContactLog* cartLog = Log(cart);
    ContactLog* wheelLog = Log(wheel);
    ContactLog* floorLog = Log(floor);
    EXPECT_EQ(wheel->GetComponent<SphereCollider>()->attachedRigidbody(), cart->GetComponent<Rigidbody>());
    StepFixed(60);
    EXPECT_EQ(cartLog->journal, (std::vector<std::string>{"+C:Floor"}));
    EXPECT_EQ(wheelLog->journal, (std::vector<std::string>{"+C:Floor"}));
    // The floor's side names the body's object (Unity's Collision.gameObject), and the wheel as collider.
    EXPECT_EQ(floorLog->journal, (std::vector<std::string>{"+C:Wheel"}));
    EXPECT_EQ(floorLog->lastCollision.gameObject(), cart);
    EXPECT_NEAR(wheel->transform()->position().y, 0.3f, 0.02f);
}

}  // namespace
}  // namespace engine::test
