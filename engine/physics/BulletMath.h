#pragma once
// Conversions between the engine's math types and Bullet's, for the physics .cpp files (which include Bullet;
// this header does not). Both sides use the same numbers for a rotation (x, y, z, w with the same product
// convention), so values pass unchanged: the engine's left-handed reading is only an interpretation.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

class btVector3;
class btQuaternion;
class btTransform;

namespace engine {

btVector3 ToBullet(const Vector3& v);
btQuaternion ToBullet(const Quaternion& q);
btTransform ToBullet(const Vector3& position, const Quaternion& rotation);
Vector3 ToVector3(const btVector3& v);
Quaternion ToQuaternion(const btQuaternion& q);

}  // namespace engine
