#pragma once
#include "engine/math/Vector3.h"

namespace Tamblewick {

// One camera preset: offset from the target (world axes) and the camera's Euler angles in degrees.
struct CameraViewInfo {
    engine::Vector3 position;
    engine::Vector3 rotate;
};

}  // namespace Tamblewick
