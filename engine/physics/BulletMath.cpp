/*
 * Copies vectors, quaternions and poses component by component between the engine and Bullet,
 * normalizing nothing on the way.
 */
#include "engine/physics/BulletMath.h"

#include <LinearMath/btTransform.h>

namespace engine {

btVector3 ToBullet(const Vector3& v) { return {v.x, v.y, v.z}; }
btQuaternion ToBullet(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
// Bullet stores the rotation as a matrix, so a quaternion read back from the pose may have all
// signs flipped, which is the same rotation.
btTransform ToBullet(const Vector3& position, const Quaternion& rotation) {
    return btTransform(ToBullet(rotation), ToBullet(position));
}
Vector3 ToVector3(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
Quaternion ToQuaternion(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

}  // namespace engine
