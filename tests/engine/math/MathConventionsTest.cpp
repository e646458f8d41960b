// The coordinate conventions every other system builds on: left-handed axes, positive yaw turning forward
// towards right, Euler angles applied z, then x, then y, look rotations, and TRS matrices.
#include <gtest/gtest.h>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {
namespace {

constexpr float kTol = 1e-4f;

void ExpectNear(const Vector3& actual, const Vector3& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, kTol) << what;
    EXPECT_NEAR(actual.y, expected.y, kTol) << what;
    EXPECT_NEAR(actual.z, expected.z, kTol) << what;
}

TEST(MathConventions, AxesAreLeftHanded) {
    // Left-handed with y up: right × up is forward, and the other orders follow.
    ExpectNear(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward(), "right x up");
    ExpectNear(Vector3::Cross(Vector3::up(), Vector3::forward()), Vector3::right(), "up x forward");
    ExpectNear(Vector3::Cross(Vector3::forward(), Vector3::right()), Vector3::up(), "forward x right");
}

TEST(MathConventions, RotationsTurnTheAxesAsTable) {
    struct Case {
        const char* what;
        Quaternion rotation;
        Vector3 input, expected;
    };
    const Case cases[] = {
        // Positive yaw is clockwise seen from above: forward turns to the right.
        {"yaw +90", Quaternion::Euler(0, 90, 0), Vector3::forward(), Vector3::right()},
        {"yaw -90", Quaternion::Euler(0, -90, 0), Vector3::forward(), Vector3::left()},
        {"yaw 180", Quaternion::Euler(0, 180, 0), Vector3::right(), Vector3::left()},
        // Positive pitch tips forward down, positive roll tips up to the left.
        {"pitch +90", Quaternion::Euler(90, 0, 0), Vector3::forward(), Vector3::down()},
        {"roll +90", Quaternion::Euler(0, 0, 90), Vector3::up(), Vector3::left()},
        {"angle-axis equals yaw", Quaternion::AngleAxis(90, Vector3::up()), Vector3::forward(), Vector3::right()},
        // z first, then x, then y. Forward: roll keeps it, pitch takes it down, yaw keeps it down (x-y-z order
        // would end at right). Up: roll takes it left, pitch keeps it, yaw takes it forward (x-y-z: up).
        {"euler z-x-y, forward", Quaternion::Euler(90, 90, 90), Vector3::forward(), Vector3::down()},
        {"euler z-x-y, up", Quaternion::Euler(90, 90, 90), Vector3::up(), Vector3::forward()},
    };
    for (const Case& c : cases) ExpectNear(c.rotation * c.input, c.expected, c.what);
}

TEST(MathConventions, EulerEqualsTheProductOfItsAxisTurns) {
    const Vector3 angles[] = {{30, 45, 60}, {-20, 170, 5}, {80, -30, -120}, {10, 0, 0}};
    for (const Vector3& e : angles) {
        const Quaternion composed = Quaternion::AngleAxis(e.y, Vector3::up()) *
                                    Quaternion::AngleAxis(e.x, Vector3::right()) *
                                    Quaternion::AngleAxis(e.z, Vector3::forward());
        const Quaternion euler = Quaternion::Euler(e);
        EXPECT_NEAR(std::fabs(Quaternion::Dot(composed, euler)), 1.0f, kTol) << e.x << " " << e.y << " " << e.z;
        // And back: eulerAngles gives angles that rebuild the same rotation.
        const Quaternion again = Quaternion::Euler(euler.eulerAngles());
        EXPECT_NEAR(std::fabs(Quaternion::Dot(again, euler)), 1.0f, kTol) << e.x << " " << e.y << " " << e.z;
    }
}

TEST(MathConventions, LookRotationPointsForwardAlongTheDirection) {
    struct Case {
        Vector3 direction, up, expectedUp;
    };
    const Case cases[] = {
        {{1, 0, 0}, Vector3::up(), Vector3::up()},
        {{0, 0, -3}, Vector3::up(), Vector3::up()},
        {{1, 1, 0}, Vector3::up(), Vector3{-1, 1, 0}.normalized()},
        {{0, 0, 1}, Vector3::right(), Vector3::right()},
    };
    for (const Case& c : cases) {
        const Quaternion q = Quaternion::LookRotation(c.direction, c.up);
        ExpectNear(q * Vector3::forward(), c.direction.normalized(), "forward");
        ExpectNear(q * Vector3::up(), c.expectedUp, "up");
    }
    // Facing +x is a yaw of +90.
    EXPECT_NEAR(Quaternion::LookRotation({1, 0, 0}).eulerAngles().y, 90.0f, kTol);
}

TEST(MathConventions, TrsAppliesScaleThenRotationThenTranslationAndInverts) {
    struct Case {
        Vector3 t;
        Quaternion r;
        Vector3 s, point, expected;
    };
    const Case cases[] = {
        {{1, 2, 3}, Quaternion::identity(), {1, 1, 1}, {1, 0, 0}, {2, 2, 3}},
        {{0, 0, 0}, Quaternion::Euler(0, 90, 0), {2, 1, 1}, {1, 0, 0}, {0, 0, -2}},
        {{5, 0, 0}, Quaternion::Euler(0, 90, 0), {1, 1, 3}, {0, 0, 1}, {8, 0, 0}},
        {{0, 1, 0}, Quaternion::Euler(30, 45, 60), {0.5f, 2, 1}, {1, 1, 1}, {}},
    };
    for (const Case& c : cases) {
        const Matrix4x4 m = Matrix4x4::TRS(c.t, c.r, c.s);
        const Vector3 expected = c.t + c.r * Vector3::Scale(c.s, c.point);
        const Vector3 moved = m.MultiplyPoint3x4(c.point);
        ExpectNear(moved, expected, "TRS point");
        if (c.expected != Vector3::zero()) ExpectNear(moved, c.expected, "TRS point, by hand");
        ExpectNear(m.inverse().MultiplyPoint3x4(moved), c.point, "inverse round trip");
        ExpectNear(m.MultiplyVector(Vector3::right()), c.r * Vector3{c.s.x, 0, 0}, "TRS vector ignores translation");
    }
}

}  // namespace
}  // namespace engine
