/*
 * Takes the sine over a quarter turn: halfway through a difference of 100 gives 70.
 */
#include "game/screens/EaseoutType.h"

#include <cmath>

namespace Tamblewick {

int EaseoutType::ChangeText(float time) const {
    const double u = static_cast<double>(time / duration);
    return static_cast<int>(std::sin(u * 3.14159265358979323846 / 2.0) * static_cast<double>(targetNum - startNum));
}

}  // namespace Tamblewick
