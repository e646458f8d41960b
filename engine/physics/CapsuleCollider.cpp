/*
 * Registers the capsule's fields and reduces them, for a given scale, to a radius and a half core
 * segment along one axis. The setters store values as given and then report the change; negative
 * sizes and odd axes are dealt with only in Geometry.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"

namespace engine {

ENGINE_COMPONENT(CapsuleCollider) {
    type.Base<Collider>()
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
}

void CapsuleCollider::SetRadius(float r) {
    radius = r;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
    height = h;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    direction = axis;
    ShapeChanged();
}

ColliderGeometry CapsuleCollider::Geometry(const Vector3& s) const {
    ColliderGeometry g;
    g.kind = ColliderGeometry::Kind::Capsule;
    // The clamp keeps the index inside the vector: -1 acts as x, 7 as z.
    g.axis = std::clamp(direction, 0, 2);
    const float along = std::fabs(s[g.axis]);
    const float across = std::max(std::fabs(s[(g.axis + 1) % 3]), std::fabs(s[(g.axis + 2) % 3]));
    // Radius 0.5 and height 2 along y at scale (1, 3, 2) give radius 0.5 * 2 = 1 and half height 2
    // * 3 * 0.5 - 1 = 2.
    g.radius = std::fabs(radius) * across;
    // Total height includes both caps; what is left between the cap centres is the core segment.
    g.halfHeight = std::max(0.0f, std::fabs(height) * along * 0.5f - g.radius);
    return g;
}

}  // namespace engine
