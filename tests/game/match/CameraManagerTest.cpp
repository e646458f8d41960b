// Camera: easing rate and snap, presets, labels over world points, the accessor, following the player.
#include <gtest/gtest.h>

#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "game/characters/CharacterFixture.h"
#include "game/core/CoreFixture.h"
#include "game/match/CameraManager.h"

namespace Tamblewick::test {
namespace {

// Puts a CameraManager on a bare camera with three presets, each an offset from the target and an
// angle, and a target at x = 20. The presets all differ, so a position tells which one is in use.
// Tests set a target, step frames of a chosen length and compare the camera's place with target
// plus offset.
class CameraManagerTest : public CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        engine::GameObject* go = engine::GameObject::Create("Main Camera");
        go->AddComponent<engine::Camera>();
        cam = go->AddComponent<CameraManager>();
        cam->levelViewInfo = {{0, 50, 0}, {90, 0, 0}};
        cam->playerViewInfo = {{0, 10, -10}, {45, 0, 0}};
        cam->observeViewInfo = {{0, 20, -5}, {60, 0, 0}};
        target = engine::GameObject::Create("Target")->transform();
        target->SetPosition({20, 0, 0});
    }
    engine::Vector3 CamPos() const { return cam->transform()->position(); }
    CameraManager* cam = nullptr;
    engine::Transform* target = nullptr;
};

TEST_F(CameraManagerTest, EasesAFrameTimeShareOfTheWayAndJumpsOnLongFrames) {
    struct Case {
        const char* what;
        float frame;
        float share;
    };
    for (const Case& c : {Case{"1/60 s covers 5 %", 1.0f / 60, 0.05f}, Case{"a frame over 1/3 s jumps", 0.5f, 1.0f}}) {
        SCOPED_TRACE(c.what);
        // Each case starts from the origin unrotated, so the distance covered is simply desired
        // times share.
        cam->transform()->SetPosition({0, 0, 0});
        cam->transform()->SetRotation(engine::Quaternion::identity());
        cam->SetTarget(target, CameraViewType::People);
        StepFrames(1, c.frame);
        const engine::Vector3 desired = target->position() + cam->playerViewInfo.position;
        EXPECT_NEAR(engine::Vector3::Distance(CamPos(), desired * c.share), 0, 1e-3f);
        const float full =
            engine::Quaternion::Angle(engine::Quaternion::identity(), engine::Quaternion::Euler(45, 0, 0));
        EXPECT_NEAR(engine::Quaternion::Angle(cam->transform()->rotation(), engine::Quaternion::identity()),
                    full * c.share, 0.2f);
    }
}

TEST_F(CameraManagerTest, PresetsSnapAndRestWithoutATarget) {
    cam->SetTarget(target, CameraViewType::People);
    // A frame this long covers the whole way, which gives the later steps an exact starting point.
    StepFrames(1, 0.5f);
    EXPECT_NEAR(engine::Vector3::Distance(CamPos(), target->position() + cam->playerViewInfo.position), 0, 1e-3f);

    // Same target, new preset: only the offset and angle eased towards change.
    cam->SetTarget(target, CameraViewType::Observe);
    EXPECT_EQ(cam->TargetTrans(), target);
    // A snap right after uses the preset of the last frame's end.
    cam->ImmediateLookAt();
    EXPECT_NEAR(engine::Vector3::Distance(CamPos(), target->position() + cam->playerViewInfo.position), 0, 1e-3f);
    // From (20, 10, -10) towards (20, 20, -5), one short frame reaches (20, 10.5, -9.75). It also
    // makes Observe the preset used by the next snap.
    StepFrames(1, 1.0f / 60);
    const engine::Vector3 from = target->position() + cam->playerViewInfo.position;
    const engine::Vector3 to = target->position() + cam->observeViewInfo.position;
    EXPECT_NEAR(engine::Vector3::Distance(CamPos(), from + (to - from) * 0.05f), 0, 1e-3f);
    // No frame runs between the move and the snap, so ImmediateLookAt has to read the target's
    // current position: (-30, 20, 0) with the offset.
    target->SetPosition({-30, 0, 5});
    cam->ImmediateLookAt();
    EXPECT_NEAR(engine::Vector3::Distance(CamPos(), target->position() + cam->observeViewInfo.position), 0, 1e-3f);

    cam->ClearTarget();
    const engine::Vector3 rest = CamPos();
    // The target moves away after being cleared; a camera that still held it would follow within
    // these ten frames.
    target->SetPosition({50, 0, 50});
    StepFrames(10);
    EXPECT_EQ(CamPos(), rest);
}

TEST_F(CameraManagerTest, LabelsSitAtTheScreenPointPlusOffsetAndTheAccessorFindsOrAttaches) {
    cam->SetTarget(target, CameraViewType::Level);
    StepFrames(1, 0.5f);
    engine::Transform* label = engine::GameObject::Create("Label")->transform();
    cam->UIFollowTransform(target, label, {5, -7});
    const engine::Vector3 screen = cam->MainCamera()->WorldToScreenPoint(target->position());
    EXPECT_NEAR(label->position().x, screen.x + 5, 1e-3f);
    EXPECT_NEAR(label->position().y, screen.y - 7, 1e-3f);
    // The label lies flat on the screen, so the depth in screen.z is not passed on.
    EXPECT_EQ(label->position().z, 0);
    EXPECT_EQ(CameraManager::Instance(), cam);

    // Destroyed at once, so the accessor cannot find the old manager and has to attach one to the
    // camera that is left.
    engine::DestroyImmediate(cam->gameObject());
    engine::GameObject* bare = engine::GameObject::Create("Other Camera");
    bare->AddComponent<engine::Camera>();
    CameraManager* made = CameraManager::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject(), bare) << "attached to the scene's camera";
}

class CameraFollowTest : public CharacterFixture {};

// Runs the camera in a real round: it looks at the level first and switches to the player at
// Prepare.
TEST_F(CameraFollowTest, EasesAfterTheWalkingPlayerAndSettlesOnItsPreset) {
    BuildArena({{"Player", {-6, 0, -6}}, {"Seeker", {7, 0, 7}}});
    StepSeconds(0.4f);  // the camera has turned to the new level
    EXPECT_EQ(cam->TargetTrans(), level->transform());
    gm->PrepareStartGame(false, 1);
    EXPECT_EQ(cam->TargetTrans(), player->transform());
    EXPECT_EQ(cam->viewType(), CameraViewType::People);
    Axes(1, 0);
    StepSeconds(1.0f);
    const engine::Vector3 desired = player->transform()->position() + cam->playerViewInfo.position;
    const float lag = engine::Vector3::Distance(cam->transform()->position(), desired);
    // At a rate of 3 per second the camera trails a steady walker by about a third of its speed,
    // so it cannot sit exactly on the preset while the player moves.
    EXPECT_GT(lag, 0.5f) << "eases, does not stick";
    EXPECT_LT(lag, 40.0f);
    Axes(0, 0);
    // In 3 s the remaining distance shrinks to about a ten-thousandth, which brings it under the
    // 0.05 limit once the player stands still.
    StepSeconds(3.0f);
    EXPECT_LT(engine::Vector3::Distance(cam->transform()->position(),
                                        player->transform()->position() + cam->playerViewInfo.position),
              0.05f);
}

}  // namespace
}  // namespace Tamblewick::test
