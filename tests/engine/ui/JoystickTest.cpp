// The on-screen joystick: values from drags, dead zone, scaling by the size setting, reset.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineFixture.h"

namespace engine {
namespace {

// Builds a joystick by hand under a canvas, with the ring's centre and radius known in pixels, so
// that a test can state a drag in screen points and work out the deflection as offset / 150.
class JoystickTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Matches the canvas reference size, so one canvas unit is one pixel and the ring's radius
        // is 150 pixels.
        Screen::SetSize(1080, 1920);
        GameObject* canvas = GameObject::CreateWithTransform("Canvas", "RectTransform");
        canvas->AddComponent<Canvas>();
        // Touch area: the lower half of the screen; ring 300 wide centred at (540, 400).
        area = GameObject::CreateWithTransform("Joystick", "RectTransform");
        area->transform()->SetParent(canvas->transform(), false);
        auto* art = static_cast<RectTransform*>(area->transform());
        // Stretched anchors with a zero sizeDelta make the area exactly as wide as the screen and
        // 960 pixels high. Touches above that must miss it.
        art->anchorMin = {0, 0};
        art->anchorMax = {1, 0.5f};
        art->sizeDelta = {0, 0};
        GameObject* ring = GameObject::CreateWithTransform("Background", "RectTransform");
        ring->transform()->SetParent(area->transform(), false);
        ringRt = static_cast<RectTransform*>(ring->transform());
        // Anchored to the middle of the area's lower edge, so the offset of 400 below is also the
        // ring's height above the bottom of the screen.
        ringRt->anchorMin = ringRt->anchorMax = {0.5f, 0};
        ringRt->anchoredPosition = {0, 400};
        ringRt->sizeDelta = {300, 300};
        GameObject* knob = GameObject::CreateWithTransform("Handle", "RectTransform");
        knob->transform()->SetParent(ring->transform(), false);
        handle = static_cast<RectTransform*>(knob->transform());
        stick = area->AddComponent<Joystick>();
        stick->background = ringRt;
        stick->handle = handle;
    }
    // Presses in one frame and moves in the next, so the joystick sees the press at its own point
    // before the drag. The finger stays down afterwards; a caller that needs a fresh press must
    // first release pointer 3.
    void Drag(Vector2 from, Vector2 to) {
        Input::SimulatePointer(3, from, true);
        StepFrames(1);
        Input::SimulatePointer(3, to, true);
        StepFrames(1);
    }
    GameObject* area = nullptr;
    RectTransform* ringRt = nullptr;
    RectTransform* handle = nullptr;
    Joystick* stick = nullptr;
};

// A drag of 75 pixels is half the radius and gives 0.5. The diagonal of (300, 300) is far longer
// than 150, so it is cut to length 1, which leaves 0.7071 on each axis.
TEST_F(JoystickTest, DragsGiveDeflectionOverTheRingRadius) {
    struct Case {
        const char* what;
        Vector2 to;
        float h, v;
    };
    const Case cases[] = {
        {"right, half way", {615, 400}, 0.5f, 0},
        {"down, full", {540, 250}, 0, -1},
        {"diagonal beyond the ring: unit length", {840, 700}, 0.70710678f, 0.70710678f},
        {"centre", {540, 400}, 0, 0},
    };
    for (const auto& c : cases) {
        Drag({540, 400}, c.to);
        EXPECT_NEAR(stick->Horizontal(), c.h, 1e-3f) << c.what;
        EXPECT_NEAR(stick->Vertical(), c.v, 1e-3f) << c.what;
        EXPECT_LE(stick->Direction().magnitude(), 1.0f + 1e-5f) << c.what;
        // Ends the touch before the next row presses again, and lets the check below see that the
        // stick returns to exactly zero.
        Input::SimulatePointer(3, c.to, false);
        StepFrames(1);
        EXPECT_EQ(stick->Direction(), Vector2(0, 0)) << c.what << ": released";
    }
    // The handle shows the deflection in ring units.
    Drag({540, 400}, {615, 400});
    EXPECT_NEAR(handle->anchoredPosition.x, 75, 1e-3f);
}

TEST_F(JoystickTest, ScalingTheJoystickScalesTheDragForFullDeflection) {
    // The size setting at 0: scale 0.5, so a 75-pixel drag is now full.
    area->transform()->SetLocalScale({0.5f, 0.5f, 1});
    // Read after the scaling, since that can move the ring's centre as well; the fixture's (540,
    // 400) may no longer be right.
    Rect ring = ringRt->screenRect();
    Drag(ring.center(), ring.center() + Vector2{75, 0});
    EXPECT_NEAR(ring.width, 150, 1e-3f);
    EXPECT_NEAR(stick->Horizontal(), 1.0f, 1e-3f);
}

// One finger goes through several settings in turn, so the order of the steps matters: it is still
// down at the reset and is lifted only before the last drag.
TEST_F(JoystickTest, DeadZoneAxisOptionsResetAndOutsideTouches) {
    stick->deadZone = 0.2f;
    Drag({540, 400}, {560, 400});  // 0.13 of the radius
    EXPECT_EQ(stick->Horizontal(), 0);
    stick->axisOptions = Joystick::Axis::Horizontal;
    // The offset is 150 on both axes. A result of 1 and not 0.7071 shows that the vertical part is
    // dropped before the length is limited.
    Input::SimulatePointer(3, {690, 550}, true);
    StepFrames(1);
    EXPECT_NEAR(stick->Horizontal(), 1.0f, 1e-3f);
    EXPECT_EQ(stick->Vertical(), 0);
    stick->Reset();
    EXPECT_EQ(stick->Horizontal(), 0);
    EXPECT_FALSE(stick->isHeld());
    // Moves of the old finger after a reset no longer steer.
    Input::SimulatePointer(3, {690, 400}, true);
    StepFrames(1);
    EXPECT_EQ(stick->Horizontal(), 0);
    // Lifts the finger so that the next drag counts as a new press, which is what decides whether
    // a touch belongs to the joystick.
    Input::SimulatePointer(3, {690, 400}, false);
    StepFrames(1);
    // A press in the upper half misses the joystick's area.
    Drag({540, 1500}, {700, 1500});
    EXPECT_EQ(stick->Horizontal(), 0);
}

// The ring centres itself on the press, so the drag is measured from (200, 300) and 75 pixels give
// 0.5. Releasing hides the ring and returns the value to zero.
TEST_F(JoystickTest, AFloatingRingJumpsToTheTouch) {
    stick->joystickType = Joystick::Type::Floating;
    Drag({200, 300}, {275, 300});
    EXPECT_TRUE(ringRt->gameObject()->activeSelf());
    EXPECT_NEAR(ringRt->screenRect().center().x, 200, 1e-3f);
    EXPECT_NEAR(stick->Horizontal(), 0.5f, 1e-3f);
    Input::SimulatePointer(3, {275, 300}, false);
    StepFrames(1);
    EXPECT_FALSE(ringRt->gameObject()->activeSelf());
    EXPECT_EQ(stick->Horizontal(), 0);
}

// Here the ring is inactive before it has been touched once. The press must show it and place it
// under the finger before the deflection is worked out.
TEST_F(JoystickTest, AFloatingRingHiddenFromTheStartJumpsOnTheFirstTouch) {
    GameObject* proto =
        LoadTemplateFromString(R"({"name": "UI", "rect": {}, "components": [{"type": "Canvas"}], "children": [
        {"name": "Stick", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 0.5], "sizeDelta": [0, 0]},
         "components": [{"type": "Joystick", "joystickType": "Floating", "background": {"ref": "Stick/Ring"}}],
         "children": [{"name": "Ring", "rect": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "anchoredPosition": [0, 200],
                       "sizeDelta": [300, 300]}}]}]})");
    GameObject* ui = Instantiate(proto);
    auto* floating = ui->transform()->Find("Stick")->gameObject()->GetComponent<Joystick>();
    auto* ring = static_cast<RectTransform*>(ui->transform()->Find("Stick/Ring"));
    ASSERT_FALSE(ring->gameObject()->activeSelf());
    Input::SimulatePointer(5, {300, 700}, true);
    StepFrames(1);
    EXPECT_NEAR(ring->screenRect().center().x, 300, 1e-3f);
    EXPECT_NEAR(ring->screenRect().center().y, 700, 1e-3f);
    // Zero, because the ring moved to the finger. Measured from the ring's place in the template,
    // 200 above the bottom, the same touch would push the stick upwards.
    EXPECT_NEAR(floating->Vertical(), 0, 1e-3f);
}

}  // namespace
}  // namespace engine
