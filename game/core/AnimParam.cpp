#include "game/core/AnimParam.h"

#include "engine/render/Animator.h"

namespace Tamblewick {

int AnimParam::State = 0;
int AnimParam::SwimState = 0;

void AnimParam::Init() {
    State = engine::Animator::StringToHash("State");
    SwimState = engine::Animator::StringToHash("SwimState");
}

}  // namespace Tamblewick
