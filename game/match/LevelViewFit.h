#pragma once
#include <vector>

#include "engine/math/Vector3.h"
#include "game/match/CameraViewInfo.h"

namespace engine {
class Transform;
}

namespace Tamblewick {

// Fits the level overview to the level: the preset's camera backs off along its own line of sight until
// every corner of the level's walls and floors is in the picture with a margin.
class LevelViewFit {
public:
    static constexpr float kMargin = 0.03f;  // fraction of the picture kept free at every edge

    // World corners of the boxes below the level's "WallObjs" and "FloorObjs" (active ones); empty when
    // the object has neither group.
    static std::vector<engine::Vector3> Outline(engine::Transform* levelRoot);

    // Viewport point (x, y in 0..1 across the picture, z the depth along the view) of p seen through a
    // camera placed at target + view.position, turned by view.rotate, with a vertical field of view of
    // fovDegrees and the given aspect (width / height).
    static engine::Vector3 Project(const CameraViewInfo& view, const engine::Vector3& target, const engine::Vector3& p,
                                   float fovDegrees, float aspect);

    // True when every point lies between the clip planes and inside the picture less the margin.
    static bool Shows(const CameraViewInfo& view, const engine::Vector3& target,
                      const std::vector<engine::Vector3>& points, float fovDegrees, float aspect, float nearClip,
                      float farClip, float margin = kMargin);

    // The preset when it already shows every point; otherwise the preset with its offset lengthened just
    // enough (to 1% of the offset), or as far as the far plane allows for a level too large to show whole.
    // The preset as it is for no points or an unusable aspect.
    static CameraViewInfo Fit(const CameraViewInfo& preset, const engine::Vector3& target,
                              const std::vector<engine::Vector3>& points, float fovDegrees, float aspect,
                              float nearClip, float farClip);
};

}  // namespace Tamblewick
