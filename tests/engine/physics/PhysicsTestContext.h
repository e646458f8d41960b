#pragma once
// A small world for physics tests: a headless engine (EngineFixture) plus helpers that build floors, boxes,
// capsules and spheres, step exact fixed steps, and record contact callbacks.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "support/EngineFixture.h"

namespace engine::test {

// Counts the contact callbacks its object hears; names the other side of each, in order ("+T:name",
// "-T:name", "+C:name", "-C:name"). A hook may act inside a callback.
class ContactLog : public Component {
public:
    int triggerEnters = 0, triggerExits = 0, collisionEnters = 0, collisionExits = 0;
    std::vector<std::string> journal;
    Collision lastCollision;
    std::function<void(ContactLog&, const std::string& what)> hook;

    void OnTriggerEnter(Collider* other) override { Note(triggerEnters, "+T:", other); }
    void OnTriggerExit(Collider* other) override { Note(triggerExits, "-T:", other); }
    void OnCollisionEnter(const Collision& c) override {
        lastCollision = c;
        Note(collisionEnters, "+C:", c.collider);
    }
    void OnCollisionExit(const Collision& c) override {
        lastCollision = c;
        Note(collisionExits, "-C:", c.collider);
    }
    bool touching() const { return triggerEnters > triggerExits || collisionEnters > collisionExits; }

private:
    void Note(int& counter, const char* what, Collider* other) {
        ++counter;
        journal.push_back(what + (other ? other->gameObject()->name : std::string("?")));
        if (hook) hook(*this, journal.back());
    }
};

// Moves its body each physics step with MovePosition at `velocity`, then zeroes the body's velocity (as the
// game's characters do).
class Walker : public Component {
public:
    Vector3 velocity;
    void FixedUpdate() override;
};

class PhysicsTestContext : public EngineFixture {
protected:
    static constexpr float kStep = 0.02f;  // the engine's fixed step

    // `n` frames of exactly one fixed step each.
    void StepFixed(int n = 1);
    PhysicsWorld& world() { return PhysicsWorld::Get(); }

    // A static floor whose top is at height `top`, 100 × 100 wide.
    GameObject* CreateFloor(float top = 0.0f, int layer = 0);
    // A unit box scaled to `size` (as the levels build walls), static unless `mass` > 0.
    GameObject* CreateBox(const std::string& name, const Vector3& center, const Vector3& size, int layer = 0,
                          float mass = 0.0f, bool trigger = false);
    // An upright character-like capsule standing on `feet`: a body with frozen rotation (unless `mass` is 0:
    // then no body) and a capsule centred at half its height.
    GameObject* CreateCapsule(const std::string& name, const Vector3& feet, float radius = 0.5f, float height = 2.0f,
                              int layer = 0, float mass = 1.0f);
    GameObject* CreateSphere(const std::string& name, const Vector3& center, float radius, int layer = 0,
                             float mass = 0.0f, bool trigger = false);
    static ContactLog* Log(GameObject* go);
};

}  // namespace engine::test
