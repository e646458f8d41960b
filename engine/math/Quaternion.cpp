/*
 * Creates, blends and measures rotations held as quaternions. Angles enter and leave in degrees
 * and are halved inside, because a unit quaternion stores the sine and cosine of half the turn.
 * Since q and -q mean the same rotation, the blending and measuring functions allow for the sign
 * of the dot product. Blends and basis conversions finish in Normalize, which keeps rounding from
 * building up and turns a near-zero quaternion into the identity.
 */
#include "engine/math/Quaternion.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

Quaternion Quaternion::Normalize(const Quaternion& q) {
    float m = std::sqrt(Dot(q, q));
    if (m < 1e-8f) return identity();
    return {q.x / m, q.y / m, q.z / m, q.w / m};
}

Quaternion Quaternion::AngleAxis(float degrees, const Vector3& axis) {
    Vector3 a = axis.normalized();
    // An axis without direction defines no turn, so it yields the identity.
    if (a.sqrMagnitude() == 0.0f) return identity();
    // For 90 degrees about y, h is 45 degrees and the result is about (0, 0.707, 0, 0.707).
    float h = degrees * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(h);
    return {a.x * s, a.y * s, a.z * s, std::cos(h)};
}

Quaternion Quaternion::Euler(float ex, float ey, float ez) {
    Quaternion qx = AngleAxis(ex, Vector3::right());
    Quaternion qy = AngleAxis(ey, Vector3::up());
    Quaternion qz = AngleAxis(ez, Vector3::forward());
    // The rightmost factor acts first: z, then x, then y. eulerAngles takes rotations apart in
    // this same order, so the two must change together.
    return qy * qx * qz;
}

namespace {
Quaternion FromBasis(const Vector3& xa, const Vector3& ya, const Vector3& za) {
    // Columns of the rotation matrix are the basis vectors.
    float m00 = xa.x, m01 = ya.x, m02 = za.x;
    float m10 = xa.y, m11 = ya.y, m12 = za.y;
    float m20 = xa.z, m21 = ya.z, m22 = za.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    // Each branch divides by four times a component known to be large, which avoids dividing by
    // almost zero. A half turn about y has trace -1 and m11 = 1, so the third branch gets s = 4
    // and returns (0, 1, 0, 0).
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return Quaternion::Normalize(q);
}
}  // namespace

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
    Vector3 za = forward.normalized();
    if (za.sqrMagnitude() == 0.0f) return identity();
    Vector3 xa = Vector3::Cross(up, za).normalized();
    if (xa.sqrMagnitude() == 0.0f) {
        // forward parallel to up: pick any perpendicular right vector
        xa = Vector3::Cross(std::fabs(za.y) < 0.99f ? Vector3::up() : Vector3::right(), za).normalized();
    }
    // Recomputing up from the other two axes makes the basis orthogonal even when the given up is
    // tilted towards forward.
    Vector3 ya = Vector3::Cross(za, xa);
    return FromBasis(xa, ya, za);
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    Vector3 f = from.normalized(), t = to.normalized();
    float d = Vector3::Dot(f, t);
    if (d > 0.999999f) return identity();
    // Opposite directions leave the cross product near zero, so a perpendicular axis is chosen for
    // the half turn; if f lies along x, the up vector supplies it.
    if (d < -0.999999f) {
        Vector3 axis = Vector3::Cross(Vector3::right(), f);
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), f);
        return AngleAxis(180.0f, axis);
    }
    Vector3 c = Vector3::Cross(f, t);
    // The cross product has length sin θ and 1 + d is 1 + cos θ, which stand in the ratio of sin
    // to cos of θ/2. Normalizing thus gives the half-angle form without trigonometry.
    return Normalize({c.x, c.y, c.z, 1.0f + d});
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    float d = std::fabs(Dot(a, b));
    d = d > 1.0f ? 1.0f : d;
    // Close to 1, acos turns rounding noise into a visible angle, so nearly equal rotations report
    // exactly 0.
    return d > 0.9999999f ? 0.0f : 2.0f * std::acos(d) * Mathf::Rad2Deg;
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& bIn, float t) {
    Quaternion b = bIn;
    float cosom = Dot(a, b);
    // Negating b keeps its rotation but makes the blend take the shorter way round.
    if (cosom < 0) {
        cosom = -cosom;
        b = {-b.x, -b.y, -b.z, -b.w};
    }
    float s0, s1;
    // For nearly equal rotations so approaches 0 and the division below would break down; linear
    // weights are close enough there.
    if (cosom > 0.9995f) {
        s0 = 1 - t;
        s1 = t;
    } else {
        float om = std::acos(cosom);
        float so = std::sin(om);
        s0 = std::sin((1 - t) * om) / so;
        s1 = std::sin(t * om) / so;
    }
    return Normalize({s0 * a.x + s1 * b.x, s0 * a.y + s1 * b.y, s0 * a.z + s1 * b.z, s0 * a.w + s1 * b.w});
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    t = Mathf::Clamp01(t);
    float sign = Dot(a, b) < 0 ? -1.0f : 1.0f;
    return Normalize({a.x + (sign * b.x - a.x) * t, a.y + (sign * b.y - a.y) * t, a.z + (sign * b.z - a.z) * t,
                      a.w + (sign * b.w - a.w) * t});
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    float angle = Angle(from, to);
    // This also keeps the division below from dividing by zero. For rotations 90 degrees apart and
    // a limit of 30, t is 1/3.
    if (angle == 0.0f) return to;
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegrees / angle));
}

Vector3 Quaternion::eulerAngles() const {
    // Rotation matrix entries needed for the z-x-y decomposition.
    float xx = x * x, yy = y * y, zz = z * z;
    float xy = x * y, xz = x * z, yz = y * z, wx = w * x, wy = w * y, wz = w * z;
    float m02 = 2 * (xz + wy), m22 = 1 - 2 * (xx + yy);
    float m10 = 2 * (xy + wz), m11 = 1 - 2 * (xx + zz);
    float m12 = 2 * (yz - wx);
    float m00 = 1 - 2 * (yy + zz), m20 = 2 * (xz - wy);
    // Rounding can push the value just past ±1, where asin would return NaN.
    float sx = Mathf::Clamp(-m12, -1.0f, 1.0f);
    float ax = std::asin(sx), ay, az;
    if (std::fabs(sx) < 0.99999f) {
        ay = std::atan2(m02, m22);
        az = std::atan2(m10, m11);
    } else {
        // With x near ±90 degrees, y and z turn about the same line and cannot be told apart, so z
        // is set to 0 and y carries the whole turn.
        ay = std::atan2(-m20, m00);
        az = 0.0f;
    }
    auto wrap = [](float rad) {
        float d = rad * Mathf::Rad2Deg;
        // Angles end up from 0 to below 360, so -10 becomes 350; a value within 0.0001 of a full
        // turn reads as 0.
        d = std::fmod(d, 360.0f);
        if (d < 0) d += 360.0f;
        if (d >= 359.9999f) d = 0.0f;
        return d;
    };
    return {wrap(ax), wrap(ay), wrap(az)};
}

}  // namespace engine
