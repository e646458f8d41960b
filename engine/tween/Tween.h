#pragma once
#include <cstdint>
#include <functional>

#include "engine/tween/Easing.h"

namespace engine {

class Component;

enum class LoopType {
    Restart,  // every loop starts again from the start value
};

enum class RotateMode {
    Fast,           // shortest way to the end rotation (never more than 180° per axis)
    FastBeyond360,  // through the full angle: Euler angles are interpolated as numbers, 0 → 720 spins twice
};

// Weak handle to a tween run by the TweenManager. Copies name the same tween. Once the tween is killed
// (finished with auto-kill on, Kill, or its target destroyed) every handle reads inactive and its calls
// do nothing, so a handle may be kept in a component and used at any time.
//
// A tween starts advancing in the frame after the one it was created (or restarted) in, so a tween made
// in Update is at its start value at the end of that frame. Options are set right after creation:
//   DOScale(t, Vector3::one(), 2).SetEase(Ease::OutBack).OnComplete([this] { ... });
class Tween {
public:
    Tween() = default;

    // Seconds before the first loop starts (also applied again by Restart). [Limit: >= 0]
    Tween& SetDelay(float seconds);
    Tween& SetEase(Ease ease);
    // Total plays; -1 (any negative) repeats forever; 0 counts as 1.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // true: advances by unscaled time (runs while time is frozen).
    Tween& SetUpdate(bool ignoreTimeScale);
    // false: the tween stays after completing, so Restart can replay it; Kill ends it.
    Tween& SetAutoKill(bool autoKill);
    // The tween also dies, silently, with this component (for tweens that have no target of their own).
    Tween& SetLink(Component* owner);
    // Called once each time the tween completes (after the end value is set); not when killed or its target dies.
    Tween& OnComplete(std::function<void()> fn);

    void Pause();
    // Resumes a paused tween; does nothing to a completed one (use Restart).
    void Play();
    // Back to the start value at once, delay and loops reset, playing.
    void Restart();
    // Ends the tween; with complete = true it first jumps to the end value and calls OnComplete.
    void Kill(bool complete = false);

    bool IsActive() const;
    // Active, not paused and not complete.
    bool IsPlaying() const;
    bool IsComplete() const;

private:
    friend class TweenManager;
    Tween(uint32_t slot, uint64_t serial) : slot_(slot), serial_(serial) {}
    struct TweenData* Data() const;

    uint32_t slot_ = 0;
    uint64_t serial_ = 0;  // 0: no tween
};

}  // namespace engine
