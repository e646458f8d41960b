#include "game/match/LevelBridge.h"

#include "engine/content/ComponentRegistry.h"

namespace Tamblewick {
ENGINE_COMPONENT(LevelBridge) {}
}  // namespace Tamblewick
