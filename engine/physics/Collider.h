#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/BulletPtr.h"

namespace engine {

class Rigidbody;

// The shape of a collider in its own frame, with the transform's scale applied: what the physics world
// builds its Bullet shape from and what bounds and point tests use.
struct ColliderGeometry {
    enum class Kind : std::uint8_t { Box, Sphere, Capsule };
    Kind kind = Kind::Box;
    Vector3 halfExtents;      // box [Units: world]
    float radius = 0.0f;      // sphere, capsule [Units: world]
    float halfHeight = 0.0f;  // capsule: half the distance between the two cap centres [Units: world]
    int axis = 1;             // capsule: 0 x, 1 y, 2 z of the collider's frame
    bool operator==(const ColliderGeometry&) const = default;
};

// Base of the shapes physics knows (abstract; registered without a factory so templates share its fields).
//
// Where it lives: a collider whose object or an ancestor carries an enabled Rigidbody is part of the nearest
// such body (a child shape of the body; moved by it); otherwise it is static. The shape follows its
// transform: position, rotation and lossy scale, re-read whenever the transform changes. Enabling and
// disabling the component (or its object) adds it to and removes it from the world.
//
// A trigger does not collide: it reports overlaps through OnTriggerEnter / OnTriggerExit, with any other
// collider, when at least one of the two belongs to a body (kinematic bodies count).
//
// Fields may be written directly (the world notices at its next step) or through the setters (at once).
class Collider : public Component {
public:
    // --- editor fields
    bool isTrigger = false;  // overlaps are reported, nothing collides with it
    Vector3 center;          // local position of the shape's centre [Units: local, scaled with the transform]

    ~Collider() override;

    // The body this collider is part of, or null for a static collider (or one outside the world).
    Rigidbody* attachedRigidbody() const { return body_; }
    // Whether the collider is in the physics world now (enabled on an active object).
    bool inWorld() const { return worldIndex_ >= 0; }
    // The shape and trigger flag the world uses now (fields written directly take effect at the next step).
    const ColliderGeometry& appliedGeometry() const { return appliedGeometry_; }
    bool appliedTrigger() const { return appliedTrigger_; }

    // World axis-aligned box around the shape as its transform places it now; empty (all zero) when the
    // collider is not in the world.
    Bounds bounds() const;
    // The point of the shape nearest to `point` (world); `point` itself when it is inside.
    Vector3 ClosestPoint(const Vector3& point) const;

    void SetIsTrigger(bool on);
    void SetCenter(const Vector3& c);

    // The shape after applying `lossyScale` (Unity's rules: boxes scale per axis; spheres by the largest
    // axis; capsules' radius by the larger of the two cross axes and height by the capsule's own axis).
    virtual ColliderGeometry Geometry(const Vector3& lossyScale) const = 0;

    // Pose of the shape's centre in the world, from the transform.
    Vector3 worldCenter() const;
    Quaternion worldRotation() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnLayerChanged() override;
    void OnTransformParentChanged() override;

protected:
    // Subclasses call this after a setter changed the shape.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    friend class ContactTracker;

    // ---- world state, owned and kept by PhysicsWorld while the collider is in the world
    BulletPtr<btCollisionShape> shape_;
    BulletPtr<btCollisionObject> object_;  // own Bullet object: static collider or trigger; null inside a body
    Rigidbody* body_ = nullptr;
    int worldIndex_ = -1;         // slot in the world's collider list
    unsigned syncedVersion_ = 0;  // transform version last applied
    Vector3 syncedScale_{1, 1, 1};
    ColliderGeometry appliedGeometry_;
    bool appliedTrigger_ = false;
    Vector3 appliedCenter_;
    // Pose relative to the body frame (for colliders of a body).
    Vector3 localPosition_;
    Quaternion localRotation_;
};

}  // namespace engine
