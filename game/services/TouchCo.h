#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class Canvas;
}

namespace Tamblewick {

// An invisible button that opens the hidden about panel after a burst of quick taps. A burst is a run of
// taps each at most 0.5 s (game time) after the one before: its first tap sets the count to 0, every further
// one adds 1, and the panel opens when the count is exactly 8 (the ninth tap). Later quick taps do not open
// it again until a pause longer than 0.5 s starts a new burst.
class TouchCo : public engine::Component {
public:
    static constexpr float BurstGap = 0.5f;  // [s] longest pause between two taps of one burst
    static constexpr int OpenCount = 8;

    // --- editor fields
    engine::Ref<engine::GameObject> _aboutTemplate;  // the about panel

    int mNum = 0;         // quick taps counted so far
    float _laseTime = 0;  // game time of the last tap [s]

    // Counts a tap at game time `now`; true when this tap opens the panel.
    static bool CountTap(int& num, float& lastTime, float now);

    // The button's click: counts the tap at the current game time; true when it opens the panel (a copy of
    // _aboutTemplate under the top canvas).
    bool TouchDown();
    // The enabled canvas on an active object drawn on top (highest sorting layer, then order); null if none.
    static engine::Canvas* TopCanvas();

    void Awake() override;
};

}  // namespace Tamblewick
