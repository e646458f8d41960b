#include "game/match/LevelSlope.h"

#include "engine/content/ComponentRegistry.h"

namespace Tamblewick {
ENGINE_COMPONENT(LevelSlope) {}
}  // namespace Tamblewick
