/*
 * Squares the elapsed share: halfway through a difference of 100 gives 25.
 */
#include "game/screens/EaseinType.h"

namespace Tamblewick {

int EaseinType::ChangeText(float time) const {
    const float u = time / duration;
    return static_cast<int>(u * (u * static_cast<float>(targetNum - startNum)));
}

}  // namespace Tamblewick
