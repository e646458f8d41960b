// Player control: keyboard axes and stick with the fixed world-axis mapping, corner half speed, falling,
// the three power-ups and their timers, the capture that ends the match, walking through inner walls.
#include <gtest/gtest.h>

#include <functional>

#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/characters/CharacterFixture.h"
#include "game/core/AudioManager.h"

namespace Tamblewick::test {
namespace {

// Drops the height, so that settling onto the floor or falling does not count as distance walked.
engine::Vector3 Flat(engine::Vector3 v) { return {v.x, 0, v.z}; }

class PlayerContrllerTest : public CharacterFixture {
protected:
    // NoVision comes before the arena is built. The two characters stand in opposite corners,
    // about 18 units apart, which leaves the player room to walk undisturbed.
    void SetUp() override {
        CharacterFixture::SetUp();
        NoVision();
        BuildArena({{"Player", {-6, 0, -6}}, {"Seeker", {7, 0, 7}}});
    }
    // Horizontal displacement of the player over `steps` physics steps.
    engine::Vector3 Walk(int steps) {
        // Only start and end are compared, so the result is the net displacement. A walk that
        // turned back on itself would read as short.
        const engine::Vector3 from = Flat(player->transform()->position());
        StepFixed(steps);
        return Flat(player->transform()->position()) - from;
    }
    // Distance of one physics step of 0.02 s at the current speed: a speed of 5 gives 0.1 units.
    // It reads the speed at the time of the call, so a speed-up changes the expectation too.
    float StepLength() const { return player->Speed() * 0.02f; }
    // Returns the material the renderer holds at this moment. Holding the shared pointer keeps the
    // original alive, so a later call can be compared with it by identity.
    std::shared_ptr<engine::Material> Skin() const {
        return player->gameObject()->GetComponentInChildren<engine::SkinnedMeshRenderer>()->material();
    }
    template <class T>
    T* Get(const std::string& path) const {
        // The path must exist in the arena, as the result of Find is used unchecked. A missing
        // component comes back as the result of GetComponent.
        return level->transform()->Find(path)->gameObject()->GetComponent<T>();
    }
};

// Each row gives both inputs and the expected world direction, which is (-vertical, horizontal) in
// x and z. A stick at (0.6, 0.8) therefore walks towards (-0.8, 0.6).
TEST_F(PlayerContrllerTest, KeysAndStickMoveAlongFixedWorldAxesAtFullSpeed) {
    struct Case {
        const char* what;
        float keyH, keyV;
        bool stick;
        float stickH, stickV;
        bool moves;
        float dirX, dirZ;
    };
    // The fourth row shows that the choice is made per axis: horizontal 0.005 is replaced by the
    // stick's 0.6 while vertical stays at the key's 0.8, which again gives (-0.8, 0.6).
    const Case cases[] = {
        {"keys right: +z", 1, 0, false, 0, 0, true, 0, 1},
        {"keys up: -x", 0, 1, false, 0, 0, true, -1, 0},
        {"stick up and right", 0, 0, true, 0.6f, 0.8f, true, -0.8f, 0.6f},
        {"a key axis of 0.005 gives way to the stick, the other keeps its keys", 0.005f, 0.8f, true, 0.6f, 0, true,
         -0.8f, 0.6f},
        {"stick of length 0.09 stands", 0, 0, true, 0.09f, 0, false, 0, 0},
        {"stick of length 0.1 walks at full speed", 0, 0, true, 0.1f, 0, true, 0, 1},
    };
    engine::Joystick* stick = MakeStick();
    Prepare();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Place(player, At({-6, 0, -6}));
        Axes(c.keyH, c.keyV);
        if (c.stick) Deflect(c.stickH, c.stickV);
        // One step lets the new input take effect before measuring, so the ten measured steps are
        // full ones.
        StepFixed(1);
        const engine::Vector3 d = Walk(10);
        if (!c.moves) {
            EXPECT_LT(d.magnitude(), 0.01f);
            EXPECT_EQ(player->CurrentAnimState(), AnimState::Idle);
        } else {
            // The same length is expected from a stick pushed by 0.1 and from a key at 1. Without
            // normalising, the weak push would cover a tenth of it and miss the 5% tolerance.
            EXPECT_NEAR(d.magnitude(), 10 * StepLength(), 0.05f * 10 * StepLength())
                << "the push does not scale the speed";
            EXPECT_NEAR(d.normalized().x, c.dirX, 0.02f);
            EXPECT_NEAR(d.normalized().z, c.dirZ, 0.02f);
            EXPECT_EQ(player->CurrentAnimState(), AnimState::Walk);
        }
        // Both inputs are let go before the next row, since the stick is shared by the whole
        // table. A deflection left over would steer the rows that use keys alone.
        Axes(0, 0);
        engine::Input::SimulatePointer(7, {540, 400}, false);
        StepFrames(1);
        EXPECT_FLOAT_EQ(stick->Horizontal(), 0);
    }
}

// Uses a simulated key instead of preset axis values, so the path from key to axis is covered,
// including any ramp that would delay the start or the stop.
TEST_F(PlayerContrllerTest, KeysStartAndStopTheWalkAndItsFootstepsAtOnce) {
    // This switch is static, so it is not tied to this player. It is set before the walk because
    // the test reads isPlaying on the footstep source.
    AudioManager::AllowPlay = true;
    engine::AudioSource* steps = player->GetComponent<engine::AudioSource>();
    Prepare();
    engine::Input::SimulateKey(engine::Key::D, true);
    StepFixed(1);
    EXPECT_NEAR(Walk(5).magnitude(), 5 * StepLength(), 0.05f * 5 * StepLength()) << "full speed from the first steps";
    EXPECT_TRUE(steps->isPlaying());
    engine::Input::SimulateKey(engine::Key::D, false);
    // Two steps are allowed for the stop to take effect. After that, ten steps may add up to less
    // than 0.01 units, which leaves no room for a slow glide.
    StepFixed(2);
    EXPECT_LT(Walk(10).magnitude(), 0.01f) << "no coasting after the key is let go";
    EXPECT_FALSE(steps->isPlaying());
}

// The contacts are reported by hand while the player stands in the open, so the count is exact and
// no real wall holds the player back. The drop in distance can then only come from the speed rule.
TEST_F(PlayerContrllerTest, TwoWallContactsHalveTheSpeedOneDoesNot) {
    Prepare();
    engine::Collision wall, slope;  // contacts with static colliders: the other side is the collider's object
    wall.collider = Get<engine::BoxCollider>("WallObjs/Wall");
    slope.collider = Get<engine::BoxCollider>("WallObjs/Slope");
    Axes(1, 0);
    StepFixed(1);
    struct Case {
        int contacts;
        float factor;
    };
    // With two contacts, ten steps cover five step lengths. The tolerance is half a step length,
    // so full and half speed cannot be mistaken for each other.
    for (const Case c : {Case{0, 1.0f}, Case{1, 1.0f}, Case{2, 0.5f}}) {
        SCOPED_TRACE(c.contacts);
        Place(player, At({-6, 0, -6}));
        if (c.contacts >= 1) player->OnCollisionEnter(wall);
        if (c.contacts >= 2) player->OnCollisionEnter(slope);
        ASSERT_EQ(player->WallNum(), c.contacts);
        StepFixed(1);
        EXPECT_NEAR(Walk(10).magnitude(), c.factor * 10 * StepLength(), 0.05f * 10 * StepLength());
        // Each enter is paired with an exit, which brings the count back to 0. A contact left over
        // would shift the count of the next row.
        if (c.contacts >= 1) player->OnCollisionExit(wall);
        if (c.contacts >= 2) player->OnCollisionExit(slope);
        EXPECT_EQ(player->WallNum(), 0);
    }
}

TEST_F(PlayerContrllerTest, FallsAtConstantSpeedUntilItTouchesTheFloor) {
    Prepare();
    // A few steps let physics report the floor contact that FloorNum counts.
    StepFixed(5);
    EXPECT_EQ(player->FloorNum(), 1) << "standing on the floor";
    Place(player, At({-6, 4, -6}));
    // Two steps take the player out of the old floor contact, so the measured stretch is pure
    // falling.
    StepFixed(2);
    const float y0 = player->transform()->position().y;
    StepFixed(10);
    EXPECT_EQ(player->FloorNum(), 0);
    // Ten steps are 0.2 s, so 9.8 is used as a speed: 1.96 units. Accelerating from rest at 9.8
    // would cover only about 0.2 units in that time.
    EXPECT_NEAR(y0 - player->transform()->position().y, 9.8f * 0.2f, 0.1f);
    // Forty steps are 0.8 s, enough for 7.84 units at this speed, while less than 2 units of the
    // drop remain.
    StepFixed(40);
    EXPECT_EQ(player->FloorNum(), 1);
    EXPECT_NEAR(player->transform()->position().y, origin.y + 0.1f, 0.15f) << "the capsule rests on the floor";
}

// Each row carries its own way to use the item, read the timer and recognise both states, so one
// loop can take the three power-ups through the same schedule.
TEST_F(PlayerContrllerTest, PowerUpsGrantedBeforePlayLastTheirFullTimeOfPlay) {
    struct Case {
        const char* what;
        std::function<void()> use;
        std::function<float()> left;
        float full;
        std::function<bool()> on, off;
    };
    std::shared_ptr<engine::Material> skin = Skin();
    ASSERT_NE(skin, nullptr);
    // The animation is sped up by the same factor as the movement, so that the steps match the
    // ground: going from 6 to 9 would play it at 1.5.
    const float ratio = dm->RoleActSpeed / dm->RoleInitSpeed;
    engine::Animator* anim = player->GetComponent<engine::Animator>();
    const Case cases[] = {
        {"speed-up", [&] { player->UseAccItem(); }, [&] { return player->AccRemainingTime(); }, dm->AccTime,
         [&] {
             return player->Speed() == dm->RoleActSpeed && player->AccTrailingObj()->activeSelf() &&
                    anim->speed == ratio;
         },
         [&] {
             return player->Speed() == dm->RoleInitSpeed && !player->AccTrailingObj()->activeSelf() && anim->speed == 1;
         }},
        {"through walls", [&] { player->UseThroughItem(); }, [&] { return player->ThroughTime(); }, dm->ThroughTime,
         [&] {
             // The outer wall is checked as well: ignoring it too would let the player leave the
             // arena.
             return engine::Physics::GetIgnoreLayerCollision(Layer::Player, Layer::InWall) &&
                    engine::Physics::GetIgnoreLayerCollision(Layer::Player, Layer::Door) &&
                    !engine::Physics::GetIgnoreLayerCollision(Layer::Player, Layer::OutWall) &&
                    player->ThroughHaloObj()->activeSelf();
         },
         [&] {
             return !engine::Physics::GetIgnoreLayerCollision(Layer::Player, Layer::InWall) &&
                    !engine::Physics::GetIgnoreLayerCollision(Layer::Player, Layer::Door) &&
                    !player->ThroughHaloObj()->activeSelf();
         }},
        {"invisibility", [&] { player->UseInvisibleItem(); }, [&] { return player->InvisibleTime(); }, dm->InvTime,
         [&] {
             // Invisibility must use a separate material at half alpha with the red and blue kept.
             // Changing the shared one in place would fail the identity check, and the off state
             // expects the original object back.
             auto m = Skin();
             return m != skin && m->color.a == 0.5f && m->color.r == skin->color.r && m->color.b == skin->color.b;
         },
         [&] { return Skin() == skin; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const float full = c.full;
        // The schedule below steps for the full time less 0.5 s, so a shorter duration would leave
        // nothing to measure.
        ASSERT_GT(full, 1.0f);
        Prepare();
        EXPECT_TRUE(c.off());
        c.use();
        EXPECT_TRUE(c.on());
        StepSeconds(2);
        EXPECT_FLOAT_EQ(c.left(), full) << "no time passes before play";
        EventUtil::SendMessage(GameEventType::StartGame);
        // Half a second is left here and the next wait goes half a second past the end. A duration
        // of 10 is checked at 9.5 and 10.5 s of play.
        StepSeconds(full - 0.5f);
        EXPECT_NEAR(c.left(), 0.5f, 0.05f);
        EXPECT_TRUE(c.on());
        StepSeconds(1);
        EXPECT_LE(c.left(), 0);
        EXPECT_TRUE(c.off());
        End();
    }
}

TEST_F(PlayerContrllerTest, SpeedUpRestartsAndRestoresOnlyAFasterSpeed) {
    Play();
    player->UseAccItem();
    // Five seconds are used up first. Adding would leave twice AccTime less 5, and ignoring the
    // second use would leave AccTime less 5, so only a restart gives exactly AccTime.
    StepSeconds(5);
    player->UseAccItem();
    EXPECT_FLOAT_EQ(player->AccRemainingTime(), dm->AccTime) << "restarted, not added";
    StepSeconds(dm->AccTime - 0.5f);
    EXPECT_EQ(player->Speed(), dm->RoleActSpeed);
    StepSeconds(1);
    EXPECT_EQ(player->Speed(), dm->RoleInitSpeed);

    // A speed-up no faster than walking leaves its speed, trail and playback speed in place.
    dm->RoleActSpeed = dm->RoleInitSpeed - 2;
    player->UseAccItem();
    StepSeconds(dm->AccTime + 0.5f);
    // The timer still runs out; only the restoring is skipped, because the current speed is not
    // above the initial one.
    EXPECT_LE(player->AccRemainingTime(), 0);
    EXPECT_EQ(player->Speed(), dm->RoleInitSpeed - 2);
    EXPECT_TRUE(player->AccTrailingObj()->activeSelf());
    EXPECT_NE(player->GetComponent<engine::Animator>()->speed, 1.0f);
}

TEST_F(PlayerContrllerTest, InvisiblePlayerIsNotCaughtAndTheCaptureEndsTheMatchOnce) {
    // With another hider still free the player's own rule ends the match; as the last hider the catch
    // count ends it too, and still only one end is raised.
    BuildArena({{"Player", {-6, 0, -6}}, {"Seeker", {7, 0, 7}}, {"A", {-7, 0, 7}}});
    Play();
    ASSERT_TRUE(player->GetCaught());
    EXPECT_EQ(bus.endGame, 1);
    EXPECT_EQ(level->GameState(), LevelGameState::End);
    BuildArena({{"Player", {-6, 0, -6}}, {"Seeker", {7, 0, 7}}});
    // The counter still holds the end of the first match and must start from zero for the second.
    bus.endGame = 0;
    Play();
    player->UseInvisibleItem();
    // A refused catch must leave no trace: state, cages and end events are checked, not just the
    // return value.
    EXPECT_FALSE(player->GetCaught());
    EXPECT_EQ(player->RolePlayState(), RolePlayState::Normal);
    EXPECT_EQ(CagesOn(player), 0);
    EXPECT_EQ(bus.endGame, 0);

    StepSeconds(dm->InvTime + 0.2f);
    EXPECT_TRUE(player->GetCaught());
    EXPECT_EQ(bus.endGame, 1);
    EXPECT_EQ(level->GameState(), LevelGameState::End);
    EXPECT_FALSE(player->GetCaught());
    EXPECT_EQ(bus.endGame, 1) << "a second sight does nothing";

    // A second chance starts the player free and takes its cage away.
    EventUtil::SendMessage(GameEventType::StartGame);
    EXPECT_EQ(player->RolePlayState(), RolePlayState::Normal);
    // The cage is counted only after a frame has passed, which gives its removal time to take
    // effect.
    StepFrames(1);
    EXPECT_EQ(CagesOn(player), 0);
}

TEST_F(PlayerContrllerTest, WalkingThroughWallsPassesInnerWallsButNotTheOuterWall) {
    // The added wall is centred at z 9 and 1 deep, so its near face lies at z 8.5.
    BuildArena({{"Player", {0, 0, 0}}, {"Seeker", {-7, 0, 7}}},
               R"({"name": "OuterWalls", "children": [{"name": "Out", "layer": 12, "position": [0, 1.5, 9],
                   "scale": [20, 3, 1], "components": [{"type": "BoxCollider"}]}]})");
    Prepare();
    // Walks for 40 steps, 0.8 s, and returns the position relative to the arena's origin, so the
    // limits below can be read in arena coordinates. The last step with released axes ends the
    // walk before the next one begins.
    auto walkFrom = [&](engine::Vector3 start, float h, float v) {
        Place(player, At(start));
        Axes(h, v);
        StepFixed(40);
        Axes(0, 0);
        StepFixed(1);
        return player->transform()->position() - origin;
    };
    // The inner wall spans x 3.5..4.5; walking "down" is +x.
    EXPECT_LT(walkFrom({1, 0, 0}, 0, -1).x, 3.0f) << "stopped by the inner wall";
    player->UseThroughItem();
    // The wall ends at x 4.5 and the capsule has a radius of 0.8, so beyond 5.3 the whole body is
    // clear of it. When stopped, the centre stays near 2.7.
    EXPECT_GT(walkFrom({1, 0, 0}, 0, -1).x, 5.3f) << "through the inner wall";
    EXPECT_LT(walkFrom({0, 0, 5}, 1, 0).z, 8.0f) << "the outer wall at z 8.5 stays solid";

    // The end of a match makes the walls solid again; halo and timer wait for the timer.
    End();
    // Ignored layer pairs are set for the whole physics world, not for this player, so leaving
    // them on would carry over into the next match.
    EXPECT_FALSE(engine::Physics::GetIgnoreLayerCollision(Layer::Player, Layer::InWall));
    EXPECT_FALSE(engine::Physics::GetIgnoreLayerCollision(Layer::Player, Layer::Door));
    EXPECT_TRUE(player->ThroughHaloObj()->activeSelf());
    EXPECT_GT(player->ThroughTime(), 0);
}

}  // namespace
}  // namespace Tamblewick::test
