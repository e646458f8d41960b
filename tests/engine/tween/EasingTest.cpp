// Easing curves against values worked out by hand from their closed forms.
#include "engine/tween/Easing.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

// One point on one curve. For example, OutQuad at 0.25 is 1 - 0.75 * 0.75 = 0.4375, and InOutQuad
// at 0.75 is 1 - 0.5 * 0.5 / 2 = 0.875.
struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

// s = 1.70158 for the Back curves; 1.525 s for InOutBack.
const EaseCase kEaseCases[] = {
    {Ease::Linear, 0.25f, 0.25f},          {Ease::InSine, 0.5f, 0.29289322f},  // 1 - cos(π/4)
    {Ease::OutSine, 0.5f, 0.70710678f},                                        // sin(π/4)
    {Ease::InOutSine, 0.25f, 0.14644661f},                                     // (1 - cos(π/4)) / 2
    {Ease::InQuad, 0.5f, 0.25f},           {Ease::OutQuad, 0.5f, 0.75f},
    {Ease::OutQuad, 0.25f, 0.4375f},       {Ease::InOutQuad, 0.25f, 0.125f},
    {Ease::InOutQuad, 0.75f, 0.875f},      {Ease::InCubic, 0.5f, 0.125f},
    {Ease::OutCubic, 0.5f, 0.875f},        {Ease::InOutCubic, 0.25f, 0.0625f},
    {Ease::InOutCubic, 0.75f, 0.9375f},    {Ease::InCirc, 0.6f, 0.2f},  // 1 - sqrt(1 - 0.36)
    {Ease::OutCirc, 0.2f, 0.6f},                                        // sqrt(1 - 0.64)
    {Ease::OutCirc, 0.5f, 0.8660254f},                                  // sqrt(0.75)
    {Ease::InOutCirc, 0.25f, 0.0669873f},  {Ease::InOutCirc, 0.75f, 0.9330127f},
    {Ease::InBack, 0.5f, -0.0876975f},  // 2.70158 / 8 - 1.70158 / 4
    {Ease::OutBack, 0.5f, 1.0876975f},     {Ease::OutBack, 0.75f, 1.0641366f},
    {Ease::InOutBack, 0.25f, -0.0996818f}, {Ease::InOutBack, 0.75f, 1.0996818f},
};

TEST(EasingTest, CurvesMatchTheirClosedForms) {
    for (const EaseCase& c : kEaseCases) {
        SCOPED_TRACE(::testing::Message() << "ease " << static_cast<int>(c.ease) << " at " << c.t);
        // The tolerance covers float rounding, whose step just below 1 is about 6e-8, and the
        // rounding of the expected constants.
        EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.expected, 2e-6f);
    }
}

TEST(EasingTest, EveryCurveStartsAtZeroAndEndsExactlyAtOne) {
    // Walks the enum by number, so it relies on Linear being first, InOutBack last and no gaps
    // between them. A curve placed after InOutBack would not be covered.
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBack); ++e) {
        SCOPED_TRACE(e);
        Ease ease = static_cast<Ease>(e);
        // The ends are compared exactly, unlike the points above, so rounding in a sine or a Back
        // polynomial must not show there.
        EXPECT_EQ(Easing::Evaluate(ease, 0), 0.0f);
        EXPECT_EQ(Easing::Evaluate(ease, 1), 1.0f);
        EXPECT_EQ(Easing::Evaluate(ease, -0.5f), 0.0f) << "clamped below";
        EXPECT_EQ(Easing::Evaluate(ease, 7), 1.0f) << "clamped above";
        // Continuous: no jump between neighbouring samples (the in-out halves meet at 0.5).
        float prev = 0;
        for (int i = 1; i <= 1000; ++i) {
            float v = Easing::Evaluate(ease, i / 1000.0f);
            // The bound is close to the steepest step. InCirc at 0.999 is 1 - sqrt(1 - 0.998001),
            // about 0.9553, so its last step to 1 is about 0.0447; a coarser sampling would fail
            // without any jump in the curve.
            EXPECT_LT(std::abs(v - prev), 0.05f) << "at " << i / 1000.0f;
            prev = v;
        }
    }
    EXPECT_EQ(Easing::kDefault, Ease::OutQuad);
}

}  // namespace
}  // namespace engine
