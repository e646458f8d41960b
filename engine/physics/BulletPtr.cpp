/*
 * The Bullet include makes these types complete here; deleting through a type that is only forward
 * declared would not run its destructor properly.
 */
#include "engine/physics/BulletPtr.h"

#include <btBulletDynamicsCommon.h>

namespace engine {

void BulletDeleter::operator()(btCollisionObject* p) const { delete p; }
void BulletDeleter::operator()(btCollisionShape* p) const { delete p; }
void BulletDeleter::operator()(btCompoundShape* p) const { delete p; }
void BulletDeleter::operator()(btHingeConstraint* p) const { delete p; }
void BulletDeleter::operator()(btRigidBody* p) const { delete p; }

}  // namespace engine
