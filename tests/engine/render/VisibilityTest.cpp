// Which renderers a camera draws: culling mask by layer, the view frustum, and the visible / invisible
// callbacks the game's logic hangs on (also in headless runs).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "support/EngineFixture.h"

namespace engine {
namespace {

// Records the callbacks its object receives.
class VisibilityLog : public Component {
public:
    std::vector<std::string> events;
    void OnBecameVisible() override { events.push_back("visible"); }
    void OnBecameInvisible() override { events.push_back("invisible"); }
};

class VisibilityTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Screen::SetSize(720, 1280);
        GameObject* go = GameObject::Create("Cam");
        camera = go->AddComponent<Camera>();
    }
    MeshRenderer* Box(const Vector3& pos, int layer = 0) {
        GameObject* go = GameObject::Create("Box");
        go->SetLayer(layer);
        go->transform()->SetPosition(pos);
        log_ = go->AddComponent<VisibilityLog>();
        return go->AddComponent<MeshRenderer>();
    }
    Camera* camera = nullptr;
    VisibilityLog* log_ = nullptr;
};

TEST_F(VisibilityTest, CullingMaskDecidesWhichLayersAreDrawn) {
    struct Case {
        const char* what;
        std::uint32_t mask;
        int layer;
        bool drawn;
    };
    const Case cases[] = {
        {"everything", 0xffffffffu, 13, true},
        {"everything but 13 (the player's camera)", ~(1u << 13), 13, false},
        {"everything but 13, layer 12", ~(1u << 13), 12, true},
        {"only layer 0", 1u, 0, true},
        {"only layer 0, layer 31", 1u, 31, false},
        {"nothing", 0u, 0, false},
    };
    for (const auto& c : cases) {
        camera->cullingMask = c.mask;
        MeshRenderer* r = Box({0, 0, 10}, c.layer);
        StepFrames(1);
        EXPECT_EQ(r->isVisible(), c.drawn) << c.what;
        EXPECT_EQ(Renderer::Get().stats().drawCalls, c.drawn ? 1 : 0) << c.what;
        EXPECT_EQ(log_->events, c.drawn ? std::vector<std::string>{"visible"} : std::vector<std::string>{}) << c.what;
        DestroyImmediate(r->gameObject());
    }
}

TEST_F(VisibilityTest, CallbacksFollowTheFrustumOnlyOnChanges) {
    MeshRenderer* r = Box({0, 0, -10});  // behind the camera
    StepFrames(2);
    EXPECT_FALSE(r->isVisible());
    EXPECT_TRUE(log_->events.empty());

    r->transform()->SetPosition({0, 0, 10});
    StepFrames(3);
    EXPECT_EQ(log_->events, (std::vector<std::string>{"visible"}));

    r->transform()->SetPosition({500, 0, 10});  // far to the side
    StepFrames(1);
    EXPECT_EQ(log_->events, (std::vector<std::string>{"visible", "invisible"}));

    r->transform()->SetPosition({0, 0, 2000});  // beyond the far plane
    StepFrames(1);
    EXPECT_FALSE(r->isVisible());
    EXPECT_EQ(log_->events.size(), 2u);
}

// A renderer that stays put is tested again whenever what decides its verdict changes on either side.
TEST_F(VisibilityTest, AStillRendererFollowsChangesOfTheCameraItsLayerAndItsMesh) {
    MeshRenderer* r = Box({0, 0, 10});
    StepFrames(1);
    ASSERT_TRUE(r->isVisible());
    camera->transform()->SetEulerAngles({0, 180, 0});  // turned away
    StepFrames(1);
    EXPECT_FALSE(r->isVisible());
    camera->transform()->SetEulerAngles({0, 0, 0});
    StepFrames(1);
    EXPECT_TRUE(r->isVisible());
    camera->cullingMask = ~1u;
    StepFrames(1);
    EXPECT_FALSE(r->isVisible());
    r->gameObject()->SetLayer(3);
    StepFrames(1);
    EXPECT_TRUE(r->isVisible());
    // Moved out of view by its far end only: a long mesh still reaches into the frustum.
    r->transform()->SetPosition({0, 0, -3});
    StepFrames(1);
    EXPECT_FALSE(r->isVisible());
    r->SetMesh("plane");  // 10 x 10
    StepFrames(1);
    EXPECT_TRUE(r->isVisible());
    EXPECT_EQ(log_->events, (std::vector<std::string>{"visible", "invisible", "visible", "invisible", "visible",
                                                      "invisible", "visible"}));
}

TEST_F(VisibilityTest, DisablingASeenRendererMakesItInvisible) {
    MeshRenderer* r = Box({0, 0, 10});
    StepFrames(1);
    r->SetEnabled(false);
    EXPECT_EQ(log_->events, (std::vector<std::string>{"visible"}));  // not inside the disable call
    StepFrames(1);
    EXPECT_EQ(log_->events, (std::vector<std::string>{"visible", "invisible"}));
    EXPECT_EQ(Renderer::Get().stats().drawCalls, 0);
}

TEST_F(VisibilityTest, ACallbackMayDeactivateOtherRenderers) {
    MeshRenderer* a = Box({0, 0, 10});
    MeshRenderer* b = Box({1, 0, 10});
    // a hides b the moment a is seen; b must neither crash the pass nor be drawn.
    struct Hider : Component {
        Ref<GameObject> other;
        void OnBecameVisible() override {
            if (other) other->SetActive(false);
        }
    };
    a->gameObject()->AddComponent<Hider>()->other = b->gameObject();
    StepFrames(2);
    EXPECT_TRUE(a->isVisible());
    EXPECT_FALSE(b->gameObject()->activeSelf());
    EXPECT_EQ(Renderer::Get().stats().drawCalls, 1);
}

}  // namespace
}  // namespace engine
