/*
 * Builds the objects the physics tests work on and advances them through the engine's own tick.
 * The create helpers share one rule: a mass above 0 adds a Rigidbody before the collider, any
 * other mass leaves a collider with no body. A test creates its objects, steps the engine by whole
 * fixed steps and then reads transforms, bodies or a contact log.
 */
#include "engine/physics/PhysicsTestContext.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace engine::test {

void Walker::FixedUpdate() {
    // The object must carry a Rigidbody, since the pointer is used without a check.
    auto* body = GetComponent<Rigidbody>();
    body->MovePosition(body->position() + velocity * Time::deltaTime());
    body->SetVelocity({});
}

void PhysicsTestContext::StepFixed(int n) {
    for (int i = 0; i < n; ++i) engine().Tick(kStep);
}

GameObject* PhysicsTestContext::CreateFloor(float top, int layer) {
    // The box is 1 thick, so its centre lies half a unit below the top: top 0 gives centre y -0.5
    // and a slab from -1 to 0.
    GameObject* floor = CreateBox("Floor", {0, top - 0.5f, 0}, {100, 1, 100}, layer);
    return floor;
}

GameObject* PhysicsTestContext::CreateBox(const std::string& name, const Vector3& center, const Vector3& size,
                                          int layer, float mass, bool trigger) {
    GameObject* go = GameObject::Create(name);
    go->SetLayer(layer);
    go->transform()->SetPosition(center);
    go->transform()->SetLocalScale(size);
    if (mass > 0) go->AddComponent<Rigidbody>()->mass = mass;
    go->AddComponent<BoxCollider>()->SetIsTrigger(trigger);
    return go;
}

GameObject* PhysicsTestContext::CreateCapsule(const std::string& name, const Vector3& feet, float radius, float height,
                                              int layer, float mass) {
    GameObject* go = GameObject::Create(name);
    go->SetLayer(layer);
    go->transform()->SetPosition(feet);
    if (mass > 0) {
        auto* body = go->AddComponent<Rigidbody>();
        body->SetMass(mass);
        body->SetFreezeRotation(true);
    }
    auto* capsule = go->AddComponent<CapsuleCollider>();
    capsule->radius = radius;
    capsule->height = height;
    // The object's origin stays at the feet, so the shape is lifted by half its height: height 2
    // puts the centre at 1 and the capsule spans 0 to 2.
    capsule->SetCenter({0, height / 2, 0});
    return go;
}

GameObject* PhysicsTestContext::CreateSphere(const std::string& name, const Vector3& center, float radius, int layer,
                                             float mass, bool trigger) {
    GameObject* go = GameObject::Create(name);
    go->SetLayer(layer);
    go->transform()->SetPosition(center);
    if (mass > 0) go->AddComponent<Rigidbody>()->SetMass(mass);
    auto* sphere = go->AddComponent<SphereCollider>();
    sphere->radius = radius;
    sphere->SetIsTrigger(trigger);
    return go;
}

ContactLog* PhysicsTestContext::Log(GameObject* go) {
    // An object keeps one log: asking again returns the same counts and journal.
    if (auto* log = go->GetComponent<ContactLog>()) return log;
    return go->AddComponent<ContactLog>();
}

}  // namespace engine::test
