#pragma once
#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace engine {
class RectTransform;
}

namespace Tamblewick {

// Companion of a screen button: every click plays the button sound, and with IsPlayAnim the button
// pulses for attention about every 3 s.
class UIButton : public engine::Component {
public:
    bool IsPlayAnim = false;

    void Awake() override;
    void Update() override;
    // Pulses started so far.
    int pulseCount() const { return pulses_; }

private:
    engine::RectTransform* _rect = nullptr;
    engine::Tween _pulse;
    float _playTime = 0;
    int pulses_ = 0;
};

}  // namespace Tamblewick
