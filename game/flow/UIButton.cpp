/*
 * Awake hooks the click sound and prepares one paused tween, which Update restarts on a timer for
 * as long as IsPlayAnim is set.
 */
#include "game/flow/UIButton.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/core/AudioManager.h"

namespace Tamblewick {

ENGINE_COMPONENT(UIButton) { type.Field("IsPlayAnim", &UIButton::IsPlayAnim); }

void UIButton::Awake() {
    if (engine::Button* btn = gameObject()->GetComponent<engine::Button>())
        btn->onClick.AddListener([] {
            if (AudioManager* audio = AudioManager::Instance()) audio->PlayBtn();
        });
    _rect = dynamic_cast<engine::RectTransform*>(transform());
    // The flag has to be set before Awake, because the tween is made only here; SetAutoKill(false)
    // keeps it after it finishes so that Update can restart it.
    if (IsPlayAnim) {
        _pulse = engine::DOPunchScale(transform(), {0.2f, 0.2f, 0.2f}, 1.0f, 2, 0).SetAutoKill(false);
        _pulse.Pause();
    }
}

void UIButton::Update() {
    if (!IsPlayAnim) return;
    if (_playTime > 3.0f) {
        _playTime = 0;
        _pulse.Restart();
        ++pulses_;
    }
    _playTime += engine::Time::deltaTime();
}

}  // namespace Tamblewick
