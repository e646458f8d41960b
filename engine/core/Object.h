#pragma once
#include <memory>
#include <string>

namespace engine {

class GameObject;
class Transform;

// Shared between an object and every weak reference to it; cleared when the object is really destroyed.
struct LifeToken {
    bool alive = true;
};

// Base of scene objects and components: a name and a life token for weak references.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::string name;

    int GetInstanceID() const { return instanceId_; }
    const std::shared_ptr<LifeToken>& lifeToken() const { return life_; }
    bool alive() const { return life_->alive; }

private:
    friend class Engine;
    std::shared_ptr<LifeToken> life_;
    int instanceId_;
};

}  // namespace engine
