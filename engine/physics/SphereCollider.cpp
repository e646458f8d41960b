/*
 * Registers the ball's radius as an editor field and scales it into sphere geometry.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"

namespace engine {

ENGINE_COMPONENT(SphereCollider) { type.Base<Collider>().Field("radius", &SphereCollider::radius); }

void SphereCollider::SetRadius(float r) {
    radius = r;
    ShapeChanged();
}

ColliderGeometry SphereCollider::Geometry(const Vector3& s) const {
    ColliderGeometry g;
    g.kind = ColliderGeometry::Kind::Sphere;
    // Absolute values keep mirrored scales positive: radius 0.5 at scale (1, -3, 2) gives 1.5.
    g.radius = std::fabs(radius) * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    return g;
}

}  // namespace engine
