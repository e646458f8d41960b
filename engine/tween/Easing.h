#pragma once

namespace engine {

// Easing curves of tweens. Penner's standard forms; the Back curves overshoot (s = 1.70158).
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
};

class Easing {
public:
    // What a tween uses unless told otherwise; OutQuad, as in the common tween libraries the game was tuned with.
    static constexpr Ease kDefault = Ease::OutQuad;
    // Eased progress for t in [0, 1]: exactly 0 at t <= 0 and exactly 1 at t >= 1.
    static float Evaluate(Ease ease, float t);
};

}  // namespace engine
