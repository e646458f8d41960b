/*
 * Maps a curve type to a new curve object that the caller owns.
 */
#include "game/screens/ChangeTypeBase.h"

#include "game/screens/EaseinType.h"
#include "game/screens/EaseoutType.h"
#include "game/screens/LinearType.h"

namespace Tamblewick {

std::unique_ptr<ChangeTypeBase> ChangeTypeBase::Create(ChangeType type, int startNum, int targetNum, float duration) {
    switch (type) {
        case ChangeType::Linear: return std::make_unique<LinearType>(startNum, targetNum, duration);
        case ChangeType::Easein: return std::make_unique<EaseinType>(startNum, targetNum, duration);
        case ChangeType::Easeout: return std::make_unique<EaseoutType>(startNum, targetNum, duration);
    }
    // Reached when the value matches none of the cases above; CountingNumber::ChangeTo then falls
    // back to Linear.
    return nullptr;
}

}  // namespace Tamblewick
