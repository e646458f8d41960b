#pragma once

namespace engine {

// Frame and physics-step time of the running engine.
class Time {
public:
    // Seconds of the current frame (scaled); the step length inside FixedUpdate.
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    // Scaled seconds since start; frozen while timeScale is 0.
    static float time();
    static float unscaledTime();
    static float realtimeSinceStartup() { return unscaledTime(); }
    static float timeScale();
    static void SetTimeScale(float scale);
    static long long frameCount();
    static bool inFixedTimeStep();
};

}  // namespace engine
