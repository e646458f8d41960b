#pragma once
#include "engine/core/Component.h"

namespace Tamblewick {

// Marks a bridge piece in level templates; nothing looks for it yet.
class LevelBridge : public engine::Component {};

}  // namespace Tamblewick
