#pragma once
#include <memory>

class btCollisionObject;
class btCollisionShape;
class btCompoundShape;
class btHingeConstraint;
class btRigidBody;

namespace engine {

// Deletes Bullet objects in a file that sees their types, so the components can own theirs with forward
// declarations only. The world takes an object out of Bullet before its owner lets it go.
struct BulletDeleter {
    void operator()(btCollisionObject* p) const;
    void operator()(btCollisionShape* p) const;
    void operator()(btCompoundShape* p) const;
    void operator()(btHingeConstraint* p) const;
    void operator()(btRigidBody* p) const;
};

template <class T>
using BulletPtr = std::unique_ptr<T, BulletDeleter>;

}  // namespace engine
