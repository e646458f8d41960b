/*
 * Registers the slope marker with the component registry, without fields of its own.
 */
#include "game/match/LevelSlope.h"

#include "engine/core/ComponentRegistry.h"

namespace Tamblewick {
ENGINE_COMPONENT(LevelSlope) {}
}  // namespace Tamblewick
