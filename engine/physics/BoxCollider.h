#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A box centred on `center`, axis-aligned in its object's frame.
class BoxCollider : public Collider {
public:
    // --- editor fields
    Vector3 size{1, 1, 1};  // full edge lengths [Units: local, scaled with the transform] [Limit: >= 0]

    void SetSize(const Vector3& s);
    ColliderGeometry Geometry(const Vector3& lossyScale) const override;
};

}  // namespace engine
