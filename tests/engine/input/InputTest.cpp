// Keyboard axes with their ramp, the gamepad stick, key edges and touches.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/input/Input.h"
#include "support/EngineFixture.h"

namespace engine {
namespace {

class InputTest : public test::EngineFixture {
protected:
    // 0.1 s frames: the axis moves 0.3 per frame.
    void Frames(int n) { StepFrames(n, 0.1f); }
};

TEST_F(InputTest, KeyAxesRampUpFallBackAndSnapOnReversal) {
    struct Step {
        Key press;  // None: release everything
        int frames;
        float horizontal;
    };
    const Step steps[] = {
        {Key::RightArrow, 1, 0.3f}, {Key::RightArrow, 2, 0.9f}, {Key::RightArrow, 1, 1.0f},  // capped at 1
        {Key::None, 1, 0.7f},       {Key::A, 1, -0.3f},    // reversal: snaps through 0 first
        {Key::A, 5, -1.0f},         {Key::None, 4, 0.0f},  // back to rest, not past it
    };
    for (const auto& s : steps) {
        for (Key k : {Key::RightArrow, Key::A}) Input::SimulateKey(k, k == s.press);
        Frames(s.frames);
        EXPECT_NEAR(Input::GetAxis("Horizontal"), s.horizontal, 1e-4f) << "after " << static_cast<int>(s.press);
    }
    Input::SimulateKey(Key::W, true);
    Input::SimulateKey(Key::DownArrow, true);  // both held: they cancel
    Frames(1);
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0);
    Input::SimulateKey(Key::DownArrow, false);
    Frames(1);
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 1);
    EXPECT_EQ(Input::GetAxis("Jump"), 0);
}

TEST_F(InputTest, GamepadStickFeedsTheSameAxesAndBadValuesAreRejected) {
    struct Case {
        Vector2 stick;
        float h, v;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {{0.1f, -0.1f}, 0, 0},   // inside the dead zone
        {{1, 0}, 1, 0},          // full stays full after the dead zone
        {{0, -3}, 0, -1},        // clamped to −1..1
        {{nan, 0.5f}, 0, -1},    // not finite: ignored, the last value stays
        {{0.575f, 0}, 0.5f, 0},  // rescaled past the dead zone: (0.575 − 0.15) / 0.85
    };
    for (const auto& c : cases) {
        Input::SimulateGamepadStick(c.stick);
        Frames(1);
        EXPECT_NEAR(Input::GetAxis("Horizontal"), c.h, 1e-4f) << c.stick.x << ", " << c.stick.y;
        EXPECT_NEAR(Input::GetAxis("Vertical"), c.v, 1e-4f) << c.stick.x << ", " << c.stick.y;
    }
    // The keys win when they are further out.
    Input::SimulateKey(Key::LeftArrow, true);
    Frames(4);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -1, 1e-4f);
}

TEST_F(InputTest, KeyAndButtonEdgesLastOneFrame) {
    Input::SimulateKey(Key::Escape, true);
    Frames(1);
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
    EXPECT_TRUE(Input::GetKey(Key::Escape));
    Frames(1);
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
    EXPECT_TRUE(Input::GetKey(Key::Escape));
    Input::SimulateKey(Key::Escape, false);
    Frames(1);
    EXPECT_TRUE(Input::GetKeyUp(Key::Escape));
    // A press and release between two frames is still one press seen.
    Input::SimulateKey(Key::Space, true);
    Input::SimulateKey(Key::Space, false);
    Frames(1);
    EXPECT_TRUE(Input::GetKeyDown(Key::Space));
    EXPECT_FALSE(Input::GetKey(Key::Space));

    Input::SimulateMouseMove({100, 200});
    Input::SimulateMouseButton(0, true);
    Frames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButtonDown(1));
    EXPECT_EQ(Input::mousePosition(), Vector3(100, 200, 0));
    Input::SimulateMouseButton(0, false);
    Frames(1);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(InputTest, TouchesGoThroughTheirPhases) {
    Input::SimulatePointer(7, {10, 10}, true);
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
    Input::SimulatePointer(7, {30, 15}, true);
    Frames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(20, 5));
    Frames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    // The mouse counts as a touch (finger −1) while its left button is held.
    Input::SimulatePointer(-1, {300, 300}, true);
    Input::SimulatePointer(7, {30, 15}, false);
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).fingerId, -1);
    Input::mouseAsTouch = false;
    EXPECT_EQ(Input::touchCount(), 1);
    Input::mouseAsTouch = true;
    Frames(1);
    EXPECT_EQ(Input::touchCount(), 1);
    Input::SimulatePointer(1, {std::nanf(""), 0}, true);  // ignored
    Frames(1);
    EXPECT_EQ(Input::touchCount(), 1);
}

}  // namespace
}  // namespace engine
