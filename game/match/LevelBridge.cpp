/*
 * Registers LevelBridge as a component without fields of its own.
 */
#include "game/match/LevelBridge.h"

#include "engine/core/ComponentRegistry.h"

namespace Tamblewick {
ENGINE_COMPONENT(LevelBridge) {}
}  // namespace Tamblewick
