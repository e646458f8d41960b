#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/physics/BulletPtr.h"

namespace engine {

class Rigidbody;

// Lets the Rigidbody on its object turn only about one axis through one point, relative to `connectedBody`
// (or to the world when that is null). Doors hang on these.
//
// The angle is 0 where the two bodies stood when the joint was made (the first physics step after it was
// enabled) and grows with a turn of this body about `axis` by the left-hand rule of the engine (the same
// sense as Quaternion::AngleAxis). Limits, spring and target follow that angle. The limits, spring fields
// and connectedBody are read every step (a new connected body re-makes the joint); anchor and axis are
// taken when the joint is made.
class HingeJoint : public Component {
public:
    // --- editor fields
    Ref<Rigidbody> connectedBody;  // the other body; null = the world
    Vector3 anchor;                // hinge point [Units: local to this object, scaled with its transform]
    Vector3 axis{0, 1, 0};         // hinge direction, local to this object
    bool useLimits = false;
    float minLimit = 0.0f;  // [Units: degrees] [Limit: -180..0]
    float maxLimit = 0.0f;  // [Units: degrees] [Limit: 0..180]
    bool useSpring = false;
    float spring = 0.0f;          // torque towards targetPosition per radian of error [Units: N·m/rad]
    float damper = 0.0f;          // torque against the turning speed [Units: N·m·s/rad]
    float targetPosition = 0.0f;  // angle the spring pulls to [Units: degrees]

    ~HingeJoint() override;

    // Current angle [Units: degrees, signed]; 0 while the joint is not made yet.
    float angle() const;
    // Current turning speed about the axis [Units: degrees/s].
    float velocity() const;
    // Whether the Bullet constraint exists (made at the first step after enabling, while both bodies are in
    // the world).
    bool isConnected() const { return constraint_ != nullptr; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    BulletPtr<btHingeConstraint> constraint_;
    int worldIndex_ = -1;
    Rigidbody* madeWith_ = nullptr;  // the bodies the constraint holds
    Rigidbody* madeConnected_ = nullptr;
    bool appliedUseLimits_ = false;
    float appliedMin_ = 0, appliedMax_ = 0;
    bool reportedNoBody_ = false;
};

}  // namespace engine
