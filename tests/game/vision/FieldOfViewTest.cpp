// Vision cones: who is seen (the half angle, walls, the ray over a low wall, the ten-collider buffer), who
// may be caught (free hiders only, never the invisible player), the seeking player's credit, and the fan
// the cone draws.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/characters/CharacterFixture.h"
#include "game/vision/FieldOfView.h"

namespace Tamblewick::test {
namespace {

constexpr float kDeg = 0.017453292f;

class FieldOfViewTest : public CharacterFixture {
protected:
    // The seeker's cone; the seeker faces +z (its eyes stay shut for WaitTime, the cone does not).
    FieldOfView* Cone(RoleController* seeker) {
        engine::GameObject* scan = seeker->ScanObj();
        EXPECT_NE(scan, nullptr);
        return scan ? scan->GetComponent<FieldOfView>() : nullptr;
    }
    static engine::Vector3 Yaw(float degrees, float distance) {
        return {std::sin(degrees * kDeg) * distance, 0, std::cos(degrees * kDeg) * distance};
    }
    static std::string LowWall(const engine::Vector3& p) {
        return R"({"name": "LowWalls", "children": [{"name": "Low", "layer": 11, "position": )" +
               Vec(p + engine::Vector3(0, 0.75f, 0)) +
               R"(, "scale": [4, 1.5, 1], "components": [{"type": "BoxCollider"}]}]})";
    }
};

TEST_F(FieldOfViewTest, AHiderIsSeenOnlyStrictlyInsideTheHalfAngle) {
    for (float yaw : {44.0f, 45.5f}) {
        SCOPED_TRACE(yaw);
        BuildArena({{"Seeker", {-6, 0, -8}}, {"Player", engine::Vector3(-6, 0, -8) + Yaw(yaw, 6)}});
        Play();
        StepFrames(1);
        RoleController* seeker = level->seekers.front().get();
        FieldOfView* cone = Cone(seeker);
        ASSERT_NE(cone, nullptr);
        EXPECT_EQ(cone->viewAngle, 90);
        EXPECT_EQ(player->RolePlayState() == RolePlayState::Caught, yaw < 45) << "the pass at the start";
    }
}

// At the far corners of the cone: just inside its radius and its half angle on either side, one hider in
// the open and one behind the end of the inner wall (x = 4, z from -3 to 3).
TEST_F(FieldOfViewTest, AtTheConesFarCornersOnlyWallsHide) {
    const engine::Vector3 eye{-2, 0, -8};
    BuildArena({{"Seeker", eye},
                {"Player", {-2, 0, -9.5f}},
                {"Open", eye + Yaw(-44.5f, 9.8f)},
                {"Walled", eye + Yaw(44.5f, 9.8f)}});
    Play();
    StepFrames(1);
    ASSERT_EQ(Cone(level->seekers.front().get())->viewRadius, 10);
    EXPECT_EQ(Ai(1)->RolePlayState(), RolePlayState::Caught) << "in the open";
    EXPECT_EQ(Ai(2)->RolePlayState(), RolePlayState::Normal) << "behind the wall's end";
    EXPECT_EQ(player->RolePlayState(), RolePlayState::Normal) << "behind the seeker";
}

TEST_F(FieldOfViewTest, WallsHideExceptALowOneThatTheSecondRayLooksOver) {
    struct Case {
        const char* what;
        std::string extra;
        bool seen;
    };
    // Seeker and player on either side of the inner wall at x = 4 (3 high), or of a low wall.
    const std::vector<Case> cases = {
        {"behind the tall inner wall", "", false},
        {"behind a low wall", LowWall({-6, 0, -4}), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool tall = c.extra.empty();
        BuildArena(tall ? std::vector<Placed>{{"Seeker", {1, 0, 0}}, {"Player", {7, 0, 0}}}
                        : std::vector<Placed>{{"Seeker", {-6, 0, -7}}, {"Player", {-6, 0, -1}}},
                   c.extra);
        Prepare();
        RoleController* seeker = level->seekers.front().get();
        // Facing the player.
        const engine::Vector3 to = player->transform()->position() - seeker->transform()->position();
        seeker->transform()->SetRotation(engine::Quaternion::LookRotation({to.x, 0, to.z}));
        EventUtil::SendMessage(GameEventType::StartGame);
        StepFrames(1);
        EXPECT_EQ(player->RolePlayState() == RolePlayState::Caught, c.seen);
    }
}

TEST_F(FieldOfViewTest, OnePassExaminesAtMostTenCollidersAndCatchesOnlyFreeVisibleHiders) {
    // Eleven computer hiders in two rows before the seeking player, all in sight.
    std::vector<Placed> people{{"Player", {0, 0, -9}}};
    for (int i = 0; i < 6; ++i)
        people.push_back({"H" + std::to_string(i), {-4.25f + 1.7f * static_cast<float>(i), 0, -3}});
    for (int i = 0; i < 5; ++i)
        people.push_back({"J" + std::to_string(i), {-3.4f + 1.7f * static_cast<float>(i), 0, 0}});
    BuildArena(people);
    Prepare(true, 1);
    ASSERT_NE(Cone(player), nullptr);
    EventUtil::SendMessage(GameEventType::StartGame);
    StepFrames(1);
    int caught = 0;
    for (auto& h : level->peopleCtlers) caught += h->RolePlayState() == RolePlayState::Caught;
    // The buffer holds ten of the twelve colliders in range (the player's own among them, perhaps).
    EXPECT_GE(caught, 9);
    EXPECT_LE(caught, 10);
    EXPECT_EQ(level->LevelDataResultEntity()->CollectNum, caught * dm->CaughtGold) << "credited once per catch";
    const int credit = level->LevelDataResultEntity()->CollectNum;
    const int first = caught;
    StepSeconds(0.5f);  // later passes: the caught are skipped, the rest are caught
    caught = 0;
    for (auto& h : level->peopleCtlers) caught += h->RolePlayState() == RolePlayState::Caught;
    EXPECT_EQ(caught, 11);
    EXPECT_EQ(level->LevelDataResultEntity()->CollectNum, credit + (11 - first) * dm->CaughtGold);
    EXPECT_EQ(bus.endGame, 1) << "every hider caught";
}

TEST_F(FieldOfViewTest, TheInvisiblePlayerAndAHiderInCoolDownAreNotCaught) {
    BuildArena({{"Seeker", {-6, 0, -8}}, {"Player", {-6, 0, -3}}, {"A", {-5, 0, -2}}});
    Prepare();
    player->UseInvisibleItem();
    AIContrller* a = Ai(1);
    ASSERT_EQ(a->RolePlayType(), RolePlayType::People);
    EventUtil::SendMessage(GameEventType::StartGame);
    StepFrames(1);
    EXPECT_EQ(player->RolePlayState(), RolePlayState::Normal) << "invisible";
    ASSERT_EQ(a->RolePlayState(), RolePlayState::Caught) << "seen beside the player";
    a->Rescued();
    Place(a, At({-5, 0, -2}));
    StepSeconds(0.5f);
    EXPECT_EQ(a->RolePlayState(), RolePlayState::Normal) << "the cool-down after a rescue";
}

TEST_F(FieldOfViewTest, TheFanFollowsTheWallsAndIsDrawnOnlyWhenAsked) {
    // Facing the inner wall at x = 4 (z from -3 to 3), near its end: the left border ray passes the end.
    BuildArena({{"Seeker", {1, 0, 2}}, {"Player", {-8, 0, -8}}});
    Prepare();
    RoleController* seeker = level->seekers.front().get();
    seeker->transform()->SetRotation(engine::Quaternion::Euler(0, 90, 0));
    EventUtil::SendMessage(GameEventType::StartGame);
    StepFrames(1);
    FieldOfView* cone = Cone(seeker);
    ASSERT_NE(cone, nullptr);
    const int n = static_cast<int>(std::nearbyint(cone->viewAngle * cone->meshResolution));

    cone->edgeResolveIterations = 0;
    cone->DrawFieldOfView();
    ASSERT_EQ(cone->ViewPoints().size(), static_cast<size_t>(n + 1)) << "no edge points without iterations";
    const engine::Vector3 eye = cone->transform()->position();
    const engine::Vector3 mid = cone->ViewPoints()[static_cast<size_t>(n / 2)];
    EXPECT_NEAR(mid.x, 3.5f + origin.x, 0.05f) << "the middle ray stops at the wall's face";
    EXPECT_NEAR(engine::Vector3::Distance(cone->ViewPoints().front(), eye), cone->viewRadius, 0.05f)
        << "the border ray passes the wall's end";
    EXPECT_EQ(cone->ViewMesh()->vertices().size(), static_cast<size_t>(n + 2));
    EXPECT_EQ(cone->ViewMesh()->GetTriangles(0).size(), static_cast<size_t>(3 * n));
    EXPECT_EQ(cone->ViewMesh()->vertices()[0], engine::Vector3::zero()) << "the apex in the cone's own space";

    cone->edgeResolveIterations = 4;
    cone->DrawFieldOfView();
    EXPECT_GT(cone->ViewPoints().size(), static_cast<size_t>(n + 1)) << "edges refined at both wall ends";

    engine::MeshRenderer* r = cone->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->sharedMesh(), cone->ViewMesh());
    cone->visualizeFieldOfView = false;
    StepFrames(1);
    EXPECT_FALSE(r->enabled());
    // Detection goes on: the player walked into sight is caught.
    Place(player, At({2.5f, 0, 2.5f}));
    StepSeconds(0.3f);
    EXPECT_EQ(player->RolePlayState(), RolePlayState::Caught);
}

}  // namespace
}  // namespace Tamblewick::test
