#pragma once
#include <memory>

#include "engine/tween/Tween.h"
#include "game/core/GameEnums.h"
#include "game/flow/UIItemBase.h"
#include "game/screens/ChangeTypeBase.h"

namespace engine {
class Text;
}

namespace Tamblewick {

// A number label that counts up to a larger value along an easing curve, with a little punch as it ticks.
class CountingNumber : public UIItemBase {
public:
    ChangeType changeType = ChangeType::Linear;

    // Sets the first value; true when a value had already been set.
    bool Init(int targetNum);
    // Shows a new value: counted up when it grows, at once otherwise (and at once the first time).
    void ChangeTo(int targetNum);
    // Seconds a count of that size lasts.
    static float DurationFor(int diff);

    int targetNum() const { return _targetNum; }
    bool isCounting() const { return _isStartChange; }
    float duration() const { return _duration; }

    void Awake() override;
    void Update() override;

private:
    void ShowNum(int num);

    engine::Text* _mText = nullptr;
    int _startNum = 0;
    int _currTime = 0;
    int _targetNum = 0;
    float _duration = 0;
    bool _isStartChange = false;
    float _time = 0;
    std::unique_ptr<ChangeTypeBase> _changeText;
    engine::Tween _tweener;
    float _tweenCool = 0;
    bool _init = false;
};

}  // namespace Tamblewick
