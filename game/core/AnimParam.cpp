/*
 * Turns the two animator parameter names into the ids that AnimParam stores.
 */
#include "game/core/AnimParam.h"

#include "engine/render/Animator.h"

namespace Tamblewick {

void AnimParam::Init() {
    State = engine::Animator::StringToHash("State");
    SwimState = engine::Animator::StringToHash("SwimState");
}

}  // namespace Tamblewick
