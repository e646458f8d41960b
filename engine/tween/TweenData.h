#pragma once
#include <cstdint>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Tween.h"

namespace engine {

enum class TweenKind : uint8_t { Scale, PunchScale, LocalRotate, LookAt, Float, Vector2, Callback };

// One pooled tween. Only TweenManager and the factories touch it; games hold a Tween handle.
struct TweenData {
    uint64_t serial = 0;  // 0: the slot is free
    uint32_t slot = 0;    // own index in the pool
    TweenKind kind = TweenKind::Callback;

    // Lifetime: the tween dies with its target (a transform or the owning component), when it has one.
    Ref<Component> target;
    bool hasTarget = false;
    Ref<Component> link;  // SetLink: another component the tween dies with
    bool hasLink = false;

    // End values (set at creation) and start values (captured when the first loop starts).
    Vector3 fromVector3, toVector3;  // scale; punch base and punch; Euler angles for FastBeyond360; look-at point
    Quaternion fromRotation, toRotation;
    float fromFloat = 0, toFloat = 0;
    Vector2 fromVector2, toVector2;
    RotateMode rotateMode = RotateMode::Fast;
    int punchSegments = 2;  // swings of a punch: vibrato × duration, at least 2
    float elasticity = 1;
    bool fromGiven = false;  // DOVirtual::Float: the start is given, not read

    std::function<float()> getFloat;
    std::function<void(float)> setFloat;
    std::function<Vector2()> getVector2;
    std::function<void(Vector2)> setVector2;
    std::function<void()> callback;  // DelayedCall's call
    std::function<void()> onComplete;

    // Timing, in seconds.
    float duration = 0;
    float delay = 0;
    float delayLeft = 0;
    float position = 0;  // within the current loop
    int loops = 1;       // total plays, -1 = forever
    int completedLoops = 0;
    Ease ease = Easing::kDefault;
    bool ignoreTimeScale = false;
    bool autoKill = true;
    bool playing = true;
    bool started = false;  // start values captured
    bool complete = false;
    long long armedFrame = 0;  // frame of creation or restart; advancing starts the frame after
};

}  // namespace engine
