#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A capsule centred on `center` along one axis of its object's frame. `height` is the total length, caps
// included (Unity's rule; Bullet's own capsule takes the cylinder part only, the conversion is ours). A
// height below 2 × radius gives a ball.
class CapsuleCollider : public Collider {
public:
    // --- editor fields
    float radius = 0.5f;  // [Units: local, scaled by the larger cross axis of the scale] [Limit: >= 0]
    float height = 2.0f;  // total, caps included [Units: local, scaled by the capsule's axis] [Limit: >= 0]
    int direction = 1;    // axis of the capsule: 0 x, 1 y, 2 z

    void SetRadius(float r);
    void SetHeight(float h);
    void SetDirection(int axis);
    ColliderGeometry Geometry(const Vector3& lossyScale) const override;
};

}  // namespace engine
