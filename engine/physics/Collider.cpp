/*
 * Connects a collider's life and changes to the physics world and answers geometric queries from
 * its current transform. Enabling adds it to the world and disabling or destruction takes it out;
 * setter, layer and parent changes are passed on only while it is in there. bounds and
 * ClosestPoint both ask the subclass for its scaled Geometry, work around the shape's centre and
 * use the world rotation to get back to world axes.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

ENGINE_COMPONENT(Collider) { type.Field("isTrigger", &Collider::isTrigger).Field("center", &Collider::center); }

namespace {

Vector3 Abs(const Vector3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// Nearest point of the shape to `p`, both in the collider's frame (centre at the origin).
Vector3 ClosestLocal(const ColliderGeometry& g, const Vector3& p) {
    switch (g.kind) {
        case ColliderGeometry::Kind::Box:
            return {std::clamp(p.x, -g.halfExtents.x, g.halfExtents.x),
                    std::clamp(p.y, -g.halfExtents.y, g.halfExtents.y),
                    std::clamp(p.z, -g.halfExtents.z, g.halfExtents.z)};
        case ColliderGeometry::Kind::Sphere:
        case ColliderGeometry::Kind::Capsule: {
            Vector3 core;  // nearest point of the core segment (a point for spheres)
            // A sphere skips this and keeps the origin as its core, so both kinds share the
            // distance code below.
            if (g.kind == ColliderGeometry::Kind::Capsule)
                core[g.axis] = std::clamp(p[g.axis], -g.halfHeight, g.halfHeight);
            Vector3 d = p - core;
            float len = d.magnitude();
            // Inner points are returned as they are, which also keeps a zero length out of the
            // division below.
            if (len <= g.radius) return p;
            // With radius 0.5, half height 1 along y and p (3, 5, 0), core is (0, 1, 0), d is (3,
            // 4, 0) and len 5, so the result is (0.3, 1.4, 0).
            return core + d * (g.radius / len);
        }
    }
    return p;
}

}  // namespace

Collider::~Collider() {
    // Find may give null, in which case there is no world to leave.
    if (inWorld())
        if (PhysicsWorld* w = PhysicsWorld::Find()) w->RemoveCollider(this);
}

Vector3 Collider::worldCenter() const { return transform()->TransformPoint(center); }
Quaternion Collider::worldRotation() const { return transform()->rotation(); }

Bounds Collider::bounds() const {
    if (!inWorld()) return {};
    ColliderGeometry g = Geometry(transform()->lossyScale());
    Quaternion q = worldRotation();
    Bounds b;
    b.center = worldCenter();
    switch (g.kind) {
        case ColliderGeometry::Kind::Box: {
            // Each world axis gathers the absolute projections of the three rotated half edges.
            Vector3 ex = Abs(q * Vector3{g.halfExtents.x, 0, 0});
            Vector3 ey = Abs(q * Vector3{0, g.halfExtents.y, 0});
            Vector3 ez = Abs(q * Vector3{0, 0, g.halfExtents.z});
            // Half extents (2, 1, 1) turned 90 degrees about y give (0, 0, 2) + (0, 1, 0) + (1, 0,
            // 0) = (1, 1, 2).
            b.extents = ex + ey + ez;
            break;
        }
        case ColliderGeometry::Kind::Sphere: b.extents = {g.radius, g.radius, g.radius}; break;
        case ColliderGeometry::Kind::Capsule: {
            Vector3 axis;
            axis[g.axis] = g.halfHeight;
            // The radius is added after the rotation because the caps are balls and reach equally
            // far along each world axis.
            b.extents = Abs(q * axis) + Vector3{g.radius, g.radius, g.radius};
            break;
        }
    }
    return b;
}

Vector3 Collider::ClosestPoint(const Vector3& point) const {
    ColliderGeometry g = Geometry(transform()->lossyScale());
    Quaternion q = worldRotation();
    Vector3 c = worldCenter();
    // Only position and rotation are undone; the scale is already in `g`, so lengths stay in world
    // units.
    Vector3 local = Quaternion::Inverse(q) * (point - c);
    return c + q * ClosestLocal(g, local);
}

void Collider::SetIsTrigger(bool on) {
    isTrigger = on;
    ShapeChanged();
}

void Collider::SetCenter(const Vector3& c) {
    center = c;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    if (inWorld()) PhysicsWorld::Get().ColliderChanged(this);
}

void Collider::OnEnable() { PhysicsWorld::Get().AddCollider(this); }

void Collider::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->RemoveCollider(this);
}

void Collider::OnLayerChanged() {
    if (inWorld()) PhysicsWorld::Get().ColliderLayerChanged(this);
}

void Collider::OnTransformParentChanged() {
    if (inWorld()) PhysicsWorld::Get().ColliderParentChanged(this);
}

}  // namespace engine
