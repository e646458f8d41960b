#include "game/services/TouchCo.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"

namespace Tamblewick {

ENGINE_COMPONENT(TouchCo) { type.Field("_aboutTemplate", &TouchCo::_aboutTemplate); }

bool TouchCo::CountTap(int& num, float& lastTime, float now) {
    if (now - lastTime > BurstGap) num = 0;
    else num += 1;
    lastTime = now;
    return num == OpenCount;
}

void TouchCo::Awake() {
    mNum = 0;
    _laseTime = engine::Time::time();
}

bool TouchCo::TouchDown() { return CountTap(mNum, _laseTime, engine::Time::time()); }

}  // namespace Tamblewick
