/*
 * Animates a label from one whole number to a larger one. ChangeTo picks a duration and a curve,
 * Update advances the clock and writes the curve's value, and reaching the duration shows the
 * exact target and makes it the next start. The first ChangeTo only sets the value through Init.
 */
#include "game/screens/CountingNumber.h"

#include <algorithm>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"

namespace Tamblewick {

ENGINE_COMPONENT(CountingNumber) { type.Base<UIItemBase>().Field("changeType", &CountingNumber::changeType); }

void CountingNumber::Awake() {
    UIItemBase::Awake();
    _mText = gameObject()->GetComponent<engine::Text>();
    ShowNum(_startNum);
    // Kept alive and paused, so that Update can replay one tween instead of making a new one per
    // tick.
    _tweener = engine::DOPunchScale(transform(), {0.3f, 0.3f, 0.3f}, 0.2f, 1, 0).SetAutoKill(false);
    _tweener.Pause();
}

void CountingNumber::ShowNum(int num) {
    if (_mText) _mText->text = std::to_string(num);
}

bool CountingNumber::Init(int targetNum) {
    if (_init) return true;
    _init = true;
    ShowNum(targetNum);
    _startNum = _targetNum = targetNum;
    return false;
}

// Small and large steps scale with the difference up to a cap: 3 gives 0.3, 9 gives 0.5, 60 gives
// 0.4, and 225 or more gives 1.5.
float CountingNumber::DurationFor(int diff) {
    if (diff <= 9) return std::min(0.5f, static_cast<float>(diff) / 10.0f);
    if (diff <= 50) return 0.5f;
    return std::min(1.5f, static_cast<float>(diff) / 150.0f);
}

void CountingNumber::ChangeTo(int targetNum) {
    if (!Init(targetNum)) return;
    if (targetNum > _targetNum) {
        _duration = DurationFor(targetNum - _targetNum);
        _time = 0;
        _isStartChange = true;
        _currTime = _startNum;
        _targetNum = targetNum;
        _changeText = ChangeTypeBase::Create(changeType, _startNum, targetNum, _duration);
        if (!_changeText) _changeText = ChangeTypeBase::Create(ChangeType::Linear, _startNum, targetNum, _duration);
    } else {
        ShowNum(targetNum);
        _targetNum = targetNum;
    }
}

void CountingNumber::Update() {
    if (!_isStartChange) return;
    const float dt = engine::Time::deltaTime();
    _tweenCool -= dt;
    _time += dt;
    // Tested before the curve is read, so time / duration stays below 1 there.
    if (_time >= _duration) {
        ShowNum(_targetNum);
        _time = 0;
        _changeText.reset();
        _isStartChange = false;
        _startNum = _targetNum;
        _tweener.Restart();
        return;
    }
    const int value = _startNum + _changeText->ChangeText(_time);
    if (value != _currTime) {
        _currTime = value;
        ShowNum(value);
        // Ticks less than 0.1 s after the last one that punched change the text without restarting
        // the punch.
        if (_tweenCool <= 0) {
            _tweener.Restart();
            _tweenCool = 0.1f;
        }
    }
}

}  // namespace Tamblewick
