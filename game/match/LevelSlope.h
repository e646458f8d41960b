#pragma once
#include "engine/core/Component.h"

namespace Tamblewick {

// Marks a wall piece that is a slope: level construction gives it the wall material drawn before the floor.
class LevelSlope : public engine::Component {};

}  // namespace Tamblewick
