/*
 * Stateless float and int helpers for clamping, interpolation, angles and rounding. The
 * interpolating and stepping functions build on Clamp01, Repeat and Sign, so a change to one of
 * those reaches several others.
 */
#pragma once
#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

// Scalar helpers; angles in degrees unless a name says otherwise.
struct Mathf {
    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    static constexpr float Epsilon = 1e-6f;

    static float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
    // a + b stopping at the ends of the int range instead of overflowing (b wide enough for a sum of ints).
    static int SaturatingAdd(int a, long long b) {
        // The sum is formed in long long, so the largest int plus 1 is clamped back instead of
        // wrapping.
        const long long r = static_cast<long long>(a) + b;
        return static_cast<int>(
            std::clamp<long long>(r, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    }
    static float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Equal ends would divide by zero, so they give 0.
    static float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }
    static float Abs(float v) { return std::fabs(v); }
    static float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
    static float Min(float a, float b) { return a < b ? a : b; }
    static float Max(float a, float b) { return a > b ? a : b; }
    static float Sqrt(float v) { return std::sqrt(v); }
    static bool Approximately(float a, float b) {
        // The tolerance grows with the larger magnitude but does not fall below 8e-6, which lets
        // values near zero compare equal.
        return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f * 8.0f);
    }
    // Wraps t into [0, length).
    static float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
    // Signed shortest difference from current to target in degrees, in (-180, 180].
    static float DeltaAngle(float current, float target) {
        // From 350 to 10 the difference -340 wraps to 20; from 10 to 350 it is 340, which the next
        // line turns into -20.
        float d = Repeat(target - current, 360.0f);
        if (d > 180.0f) d -= 360.0f;
        return d;
    }
    static float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
    static float MoveTowards(float current, float target, float maxDelta) {
        // Returning target itself within the last step prevents overshoot: from 0.9 towards 1 by
        // 0.3 gives exactly 1.
        if (std::fabs(target - current) <= maxDelta) return target;
        return current + Sign(target - current) * maxDelta;
    }
    // lround takes halves away from zero: 2.5 gives 3 and -2.5 gives -3.
    static int RoundToInt(float v) { return static_cast<int>(std::lround(v)); }
    static int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
    static int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
};

}  // namespace engine
