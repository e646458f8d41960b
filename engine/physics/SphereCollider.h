#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A ball centred on `center`.
class SphereCollider : public Collider {
public:
    // --- editor fields
    float radius = 0.5f;  // [Units: local, scaled by the largest axis of the transform's scale] [Limit: >= 0]

    void SetRadius(float r);
    ColliderGeometry Geometry(const Vector3& lossyScale) const override;
};

}  // namespace engine
