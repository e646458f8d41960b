/*
 * Scales the difference by the elapsed share: halfway through a difference of 100 gives 50.
 */
#include "game/screens/LinearType.h"

namespace Tamblewick {

int LinearType::ChangeText(float time) const {
    const float span = static_cast<float>(targetNum - startNum);
    return static_cast<int>(time / duration * span);
}

}  // namespace Tamblewick
