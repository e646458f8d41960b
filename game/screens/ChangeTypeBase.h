#pragma once
#include <memory>

#include "game/core/GameEnums.h"

namespace Tamblewick {

// An easing curve of a counting number: how much of (target - start) has been counted after t seconds of
// a count lasting duration seconds, truncated toward zero.
class ChangeTypeBase {
public:
    ChangeTypeBase(int startNum, int targetNum, float duration)
        : startNum(startNum), targetNum(targetNum), duration(duration) {}
    virtual ~ChangeTypeBase() = default;
    virtual int ChangeText(float time) const = 0;

    const int startNum;
    const int targetNum;
    const float duration;

    // The curve of that type; null for a value outside the three types.
    static std::unique_ptr<ChangeTypeBase> Create(ChangeType type, int startNum, int targetNum, float duration);
};

}  // namespace Tamblewick
