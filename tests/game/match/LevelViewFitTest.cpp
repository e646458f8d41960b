/*
 * Checks the fitting that moves an overview camera back until a whole level is in view. The tests
 * turn a generated level into outline points, let Fit place the camera and use Shows to judge the
 * result; the last one takes the same path through CameraManager and a real camera component. They
 * share one preset and one set of lens values, so the level's size decides the case: 30 fits as it
 * is, 60 needs a longer view, and 900 cannot be shown before the far plane.
 */
#include "game/match/LevelViewFit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/GameEnums.h"
#include "game/match/CameraManager.h"
#include "support/EngineFixture.h"

namespace Tamblewick {
namespace {

using engine::Vector3;

// The game scene's overview: 50 degrees vertically, looking down at 57 degrees from (0, 95, -62).
const CameraViewInfo kPreset{{0, 95, -62}, {57, 0, 0}};
constexpr float kFov = 50, kNear = 0.5f, kFar = 700;
// Width over height, about 0.46.
constexpr float kTall = 9.0f / 19.5f;

class LevelViewFitTest : public engine::test::EngineFixture {
protected:
    // A level root with a square floor `size` wide and, on its far edge, a wall 3 high.
    engine::GameObject* Level(float size) {
        engine::GameObject* root = engine::GameObject::Create("Level");
        engine::GameObject* floors = engine::GameObject::Create("FloorObjs");
        floors->transform()->SetParent(root->transform(), false);
        engine::GameObject* floor = engine::GameObject::Create("Floor");
        floor->transform()->SetParent(floors->transform(), false);
        // The centre lies half the thickness of 0.2 below zero, which puts the floor's upper face
        // at y = 0.
        floor->transform()->SetLocalPosition({0, -0.1f, 0});
        floor->transform()->SetLocalScale({size, 0.2f, size});
        floor->AddComponent<engine::MeshRenderer>();
        engine::GameObject* walls = engine::GameObject::Create("WallObjs");
        walls->transform()->SetParent(root->transform(), false);
        engine::GameObject* wall = engine::GameObject::Create("Wall");
        wall->transform()->SetParent(walls->transform(), false);
        // Half the height of 3 stands the wall on y = 0. The edge at +z is the one away from the
        // preset camera at z = -62; for a size of 60 the wall's centre is at z = 30.
        wall->transform()->SetLocalPosition({0, 1.5f, size / 2});
        wall->transform()->SetLocalScale({size, 3, 1});
        wall->AddComponent<engine::MeshRenderer>();
        return root;
    }
};

TEST_F(LevelViewFitTest, KeepsThePresetWhereTheLevelFitsAndBacksOffJustEnoughElsewhere) {
    const std::vector<Vector3> small = LevelViewFit::Outline(Level(30)->transform());
    ASSERT_EQ(small.size(), 16u);  // two boxes
    const CameraViewInfo same = LevelViewFit::Fit(kPreset, Vector3::zero(), small, kFov, kTall, kNear, kFar);
    // Exact equality is intended: a level that already fits must get the preset back untouched,
    // not a recomputed position close to it.
    EXPECT_EQ(same.position, kPreset.position);
    EXPECT_EQ(same.rotate, kPreset.rotate);

    const std::vector<Vector3> wide = LevelViewFit::Outline(Level(60)->transform());
    // Makes sure that the preset alone really is too close for this level, so that the fit below
    // has work to do.
    EXPECT_FALSE(LevelViewFit::Shows(kPreset, Vector3::zero(), wide, kFov, kTall, kNear, kFar));
    const CameraViewInfo fitted = LevelViewFit::Fit(kPreset, Vector3::zero(), wide, kFov, kTall, kNear, kFar);
    EXPECT_TRUE(LevelViewFit::Shows(fitted, Vector3::zero(), wide, kFov, kTall, kNear, kFar));
    EXPECT_EQ(fitted.rotate, kPreset.rotate);
    // Along the preset's own line, and no farther than needed.
    const float s = fitted.position.magnitude() / kPreset.position.magnitude();
    EXPECT_GT(s, 1.01f);
    EXPECT_NEAR((fitted.position - kPreset.position * s).magnitude(), 0, 1e-3f);
    CameraViewInfo closer = kPreset;
    // The preset is about 113.4 from the origin, so 0.02 less in the factor is some 2.3 units
    // nearer. Losing the view there limits how far Fit may overshoot.
    closer.position = kPreset.position * (s - 0.02f);
    EXPECT_FALSE(LevelViewFit::Shows(closer, Vector3::zero(), wide, kFov, kTall, kNear, kFar));
    // The taller screen is the narrower one: it needs the longer view.
    const CameraViewInfo on916 = LevelViewFit::Fit(kPreset, Vector3::zero(), wide, kFov, 9.0f / 16.0f, kNear, kFar);
    EXPECT_LT(on916.position.magnitude(), fitted.position.magnitude());
}

TEST_F(LevelViewFitTest, ALevelBeyondTheFarPlaneIsNotShownWhole) {
    const std::vector<Vector3> huge = LevelViewFit::Outline(Level(900)->transform());
    const CameraViewInfo v = LevelViewFit::Fit(kPreset, Vector3::zero(), huge, kFov, kTall, kNear, kFar);
    EXPECT_FALSE(LevelViewFit::Shows(v, Vector3::zero(), huge, kFov, kTall, kNear, kFar));
    // Even when nothing fits, the distance stays bounded by the far plane; the small margin allows
    // for float rounding.
    EXPECT_LE(v.position.magnitude(), kFar + 1e-2f);
    // No outline (an object without the groups) keeps the preset.
    const CameraViewInfo none = LevelViewFit::Fit(kPreset, Vector3::zero(), {}, kFov, kTall, kNear, kFar);
    EXPECT_EQ(none.position, kPreset.position);
}

TEST_F(LevelViewFitTest, TheCameraManagerEasesTowardsTheFittedOverview) {
    // 720 / 1560 equals 9 / 19.5, the ratio of kTall, so the level of 60 is too wide for the
    // preset here as well.
    engine::Screen::SetSize(720, 1560);
    engine::GameObject* eye = engine::GameObject::Create("Main Camera");
    auto* camera = eye->AddComponent<engine::Camera>();
    // SetTarget is given no lens values, so the camera has to carry the same ones that the Shows
    // check below uses.
    camera->fieldOfView = kFov;
    camera->nearClipPlane = kNear;
    camera->farClipPlane = kFar;
    auto* cm = eye->AddComponent<CameraManager>();
    cm->levelViewInfo = kPreset;
    cm->playerViewInfo = {{0, 24, -17}, {54, 0, 0}};
    engine::GameObject* level = Level(60);
    cm->SetTarget(level->transform(), CameraViewType::Level);
    StepFrames(1);
    // The checks read the manager's view info, not the camera's transform. As this is a reference,
    // they have to come before the next SetTarget.
    const CameraViewInfo& v = cm->curViewInfo();
    EXPECT_GT(v.position.magnitude(), kPreset.position.magnitude() * 1.01f);
    EXPECT_TRUE(LevelViewFit::Shows(v, Vector3::zero(), LevelViewFit::Outline(level->transform()), kFov,
                                    camera->aspect(), kNear, kFar));
    // Other presets are used as they are.
    cm->SetTarget(level->transform(), CameraViewType::People);
    StepFrames(1);
    // The level of 60 is still the target, so an exact match shows that the fitting was left out
    // for this view type.
    EXPECT_EQ(cm->curViewInfo().position, cm->playerViewInfo.position);
}

}  // namespace
}  // namespace Tamblewick
