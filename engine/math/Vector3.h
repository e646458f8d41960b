/*
 * Supplies the three-float value type that the ray, quaternion and path-search code compute with.
 * Operators work component by component, and most of the geometry helpers are built from them
 * together with the dot product and squared length. Helpers that divide by a computed length test
 * it first and return a fixed fallback for degenerate input, so zero vectors give no NaN there;
 * the plain division operators make no such test.
 */
#pragma once
#include <cmath>

namespace engine {

// Left-handed: +x right, +y up, +z forward.
struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }

    constexpr Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(const Vector3& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vector3& operator-=(const Vector3& o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    Vector3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    Vector3& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }
    // Exact comparison; the game compares against the zero vector meaning "none".
    constexpr bool operator==(const Vector3&) const = default;
    // Any index other than 0 or 1 selects z; there is no range check.
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    // Vectors of length 1e-5 or less give the zero vector, so the result is not always of unit
    // length.
    Vector3 normalized() const {
        float m = magnitude();
        return m > 1e-5f ? *this / m : Vector3{};
    }
    void Normalize() { *this = normalized(); }

    static constexpr float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Order matters: right × up gives forward (0, 0, 1), while up × right gives back.
    static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(const Vector3& a, const Vector3& b) { return (a - b).magnitude(); }
    static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        return a + (b - a) * t;
    }
    static constexpr Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
        Vector3 d = target - current;
        float m = d.magnitude();
        // Returning the target itself makes arrival exact, so == can detect it. The zero test also
        // covers a negative maxDelta, where the division below would otherwise be 0 / 0.
        if (m <= maxDelta || m == 0.0f) return target;
        return current + d / m * maxDelta;
    }
    // Unsigned angle between two directions, in degrees.
    static float Angle(const Vector3& from, const Vector3& to) {
        float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
        if (denom < 1e-15f) return 0.0f;
        float d = Dot(from, to) / denom;
        // Rounding can push the cosine of parallel vectors just past 1, where acos returns NaN.
        d = d < -1 ? -1 : (d > 1 ? 1 : d);
        return std::acos(d) * 57.29577951308232f;
    }
    // Angle about axis, positive clockwise seen from the axis tip (left-handed), in degrees.
    static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
        float a = Angle(from, to);
        // Forward to right about up: the cross product is (0, 1, 0), its dot with up is 1, so the
        // result is +90; swapped, it is -90. Parallel or opposite directions have a zero cross
        // product and keep the unsigned angle.
        return Dot(axis, Cross(from, to)) < 0 ? -a : a;
    }
    static Vector3 ProjectOnPlane(const Vector3& v, const Vector3& n) {
        float s = n.sqrMagnitude();
        if (s < 1e-15f) return v;
        // Dividing by the squared length lets n have any length: v (3, 4, 0) with n (0, 2, 0)
        // gives 8 / 4 = 2, removing (0, 4, 0) and leaving (3, 0, 0).
        return v - n * (Dot(v, n) / s);
    }
    static Vector3 Min(const Vector3& a, const Vector3& b) {
        return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)};
    }
    static Vector3 Max(const Vector3& a, const Vector3& b) {
        return {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)};
    }
};
constexpr Vector3 operator*(float s, const Vector3& v) { return v * s; }

}  // namespace engine
