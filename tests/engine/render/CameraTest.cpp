// Camera projections for known poses, picking rays and which camera is the main one.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "support/EngineFixture.h"

namespace engine {
namespace {

// Projects known points to pixels, turns pixels back into rays and world points, and checks which
// camera counts as the main one. MakeCamera gives the tests a posed camera on its own object, and
// SetUp fixes a 720x1280 portrait screen on which the expected pixels depend. The projection table
// also rests on the camera's default field of view, while the inverse test sets its own. The
// main-camera test changes one pair of cameras step by step, so its checks build on each other in
// order.
class CameraTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Screen::SetSize(720, 1280);
    }
    Camera* MakeCamera(const Vector3& pos, const Vector3& euler, const char* name = "Cam") {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(pos);
        go->transform()->SetEulerAngles(euler);
        return go->AddComponent<Camera>();
    }
};

TEST_F(CameraTest, WorldToScreenAndViewportForKnownPoses) {
    // t is about 0.577, so at depth 10 the view reaches 5.77 units up from its centre and 5.77 *
    // 0.5625 = 3.25 units sideways.
    const float t = std::tan(30.0f * 3.14159265f / 180.0f);  // half of the 60° vertical view
    const float aspect = 720.0f / 1280.0f;
    struct Case {
        const char* what;
        Vector3 camPos, camEuler, point;
        Vector3 screen;  // pixels, z = distance along the view axis
    };
    // The moved camera shows the arithmetic: the point is 4t above it at depth 4 - (-4) = 8, where
    // the half height is 8t. That is half way up the upper half, so y = 640 + 0.5 * 640 = 960.
    const Case cases[] = {
        {"straight ahead", {0, 0, 0}, {0, 0, 0}, {0, 0, 10}, {360, 640, 10}},
        {"top edge", {0, 0, 0}, {0, 0, 0}, {0, 10 * t, 10}, {360, 1280, 10}},
        {"right edge", {0, 0, 0}, {0, 0, 0}, {10 * t * aspect, 0, 10}, {720, 640, 10}},
        {"bottom-left corner", {0, 0, 0}, {0, 0, 0}, {-5 * t * aspect, -5 * t, 5}, {0, 0, 5}},
        {"camera moved, point off-centre", {2, 3, -4}, {0, 0, 0}, {2, 3 + 4 * t, 4}, {360, 960, 8}},
        // Yaw 90 looks along +x; the camera's right is then -z.
        {"yawed to +x", {5, 0, 0}, {0, 90, 0}, {15, 0, 0}, {360, 640, 10}},
        {"yawed, point on its right", {5, 0, 0}, {0, 90, 0}, {15, 0, -10 * t * aspect}, {720, 640, 10}},
        // Pitch 90 looks straight down; the camera's up is then +z.
        {"looking down", {0, 10, 0}, {90, 0, 0}, {0, 0, 10 * t}, {360, 1280, 10}},
        {"behind the camera", {0, 0, 0}, {0, 0, 0}, {0, 0, -10}, {360, 640, -10}},
    };
    for (const auto& c : cases) {
        Camera* cam = MakeCamera(c.camPos, c.camEuler);
        Vector3 s = cam->WorldToScreenPoint(c.point);
        EXPECT_NEAR(s.x, c.screen.x, 0.05f) << c.what;
        EXPECT_NEAR(s.y, c.screen.y, 0.05f) << c.what;
        EXPECT_NEAR(s.z, c.screen.z, 1e-3f) << c.what;
        Vector3 v = cam->WorldToViewportPoint(c.point);
        EXPECT_NEAR(v.x, c.screen.x / 720.0f, 1e-4f) << c.what;
        EXPECT_NEAR(v.y, c.screen.y / 1280.0f, 1e-4f) << c.what;
        DestroyImmediate(cam->gameObject());
    }
}

TEST_F(CameraTest, ScreenRayAndViewportPointInvertTheProjection) {
    Camera* cam = MakeCamera({1, 4, -6}, {25, -30, 0});
    // Differs from the 60 degrees of the table above, so an inverse that assumed the default angle
    // would miss the points.
    cam->fieldOfView = 45;
    for (Vector3 p : {Vector3{0, 0, 0}, Vector3{3, 1, 5}, Vector3{-2, 0.5f, 2}}) {
        Vector3 s = cam->WorldToScreenPoint(p);
        Ray r = cam->ScreenPointToRay(s);
        // The ray starts on the near plane and passes through the point.
        Vector3 toP = p - r.origin;
        // Removing the part of toP along the ray leaves its perpendicular distance from the ray;
        // this needs a unit-length direction.
        float along = Vector3::Dot(toP, r.direction);
        EXPECT_LT((toP - r.direction * along).magnitude(), 1e-3f);
        // Measured along the view axis because an off-centre ray starts farther from the camera
        // than nearClipPlane.
        EXPECT_NEAR(Vector3::Dot(r.origin - cam->transform()->position(), cam->transform()->forward()),
                    cam->nearClipPlane, 1e-3f);
        // The viewport z carries the depth; without it x and y would fix just a ray, not a point.
        Vector3 back = cam->ViewportToWorldPoint(cam->WorldToViewportPoint(p));
        EXPECT_LT(Vector3::Distance(back, p), 1e-3f);
    }
}

TEST_F(CameraTest, MainIsTheTaggedEnabledCameraElseTheFirstEnabled) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* a = MakeCamera({}, {}, "A");
    Camera* b = MakeCamera({}, {}, "B");
    EXPECT_EQ(Camera::main(), a);
    b->gameObject()->tag = "MainCamera";
    EXPECT_EQ(Camera::main(), b);
    b->SetEnabled(false);
    EXPECT_EQ(Camera::main(), a);
    // b is still disabled from the step above, so no candidate remains.
    a->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
}  // namespace engine
