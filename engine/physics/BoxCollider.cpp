/*
 * Gives the box its registered size field and scales that size axis by axis into the half extents
 * the physics code works with.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"

namespace engine {

ENGINE_COMPONENT(BoxCollider) { type.Base<Collider>().Field("size", &BoxCollider::size); }

void BoxCollider::SetSize(const Vector3& s) {
    size = s;
    ShapeChanged();
}

ColliderGeometry BoxCollider::Geometry(const Vector3& s) const {
    ColliderGeometry g;
    g.kind = ColliderGeometry::Kind::Box;
    // fabs keeps a mirrored axis positive: size 2 at scale -3 gives a half extent of 3.
    g.halfExtents = {std::fabs(size.x * s.x) * 0.5f, std::fabs(size.y * s.y) * 0.5f, std::fabs(size.z * s.z) * 0.5f};
    return g;
}

}  // namespace engine
