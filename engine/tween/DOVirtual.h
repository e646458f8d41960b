#pragma once
#include <functional>

#include "engine/tween/Tween.h"

namespace engine {

// Tweens with no target: a value handed to a function, and a call after a delay. They live until they end
// or are killed; SetLink ties them to a component.
class DOVirtual {
public:
    // Calls fn with the eased value from `from` to `to` every frame for `duration` seconds.
    static Tween Float(float from, float to, float duration, std::function<void(float)> fn);
    // Calls fn once after `delay` seconds; by default unscaled time, so it also fires while time is frozen
    // (as in the common tween libraries). Not a replacement for Component::Invoke, which dies with its owner.
    static Tween DelayedCall(float delay, std::function<void()> fn, bool ignoreTimeScale = true);
};

}  // namespace engine
