// The one rule of the managers' Instance accessors: registered, else found in the scene, else created.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneSingleton.h"
#include "support/EngineFixture.h"

namespace engine {
namespace {

class Manager : public Component {
public:
    void Awake() override { SceneSingleton<Manager>::Register(this); }
    void OnDestroy() override { SceneSingleton<Manager>::Unregister(this); }
};
// A component that never registers itself: only finding or creating reaches it.
class Quiet : public Component {};

using Singleton = SceneSingleton<Manager>;
Manager* Create() { return Singleton::AddToNewObject("Manager"); }

class SceneSingletonTest : public test::EngineFixture {};

TEST_F(SceneSingletonTest, RegisteredElseFoundElseCreated) {
    // Nothing in the scene: Find has none, Instance creates one and then keeps returning it.
    EXPECT_EQ(Singleton::Find(), nullptr);
    Manager* created = Singleton::Instance(Create);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->gameObject()->name, "Manager");
    EXPECT_EQ(Singleton::Instance(Create), created);
    EXPECT_EQ(engine().objectCount(), 1u);

    // The newest created one registers itself and wins over the older.
    Manager* newer = GameObject::Create("Other")->AddComponent<Manager>();
    EXPECT_EQ(Singleton::Find(), newer);

    // Destroyed: the registration goes with it and the remaining one is found (and registered).
    DestroyImmediate(newer->gameObject());
    EXPECT_EQ(Singleton::Find(), created);
    DestroyImmediate(created->gameObject());
    EXPECT_EQ(Singleton::Find(), nullptr);
}

TEST_F(SceneSingletonTest, FindsAnActiveUnregisteredOneAndANullRecipeCreatesNothing) {
    using QuietSingleton = SceneSingleton<Quiet>;
    auto none = []() -> Quiet* { return nullptr; };
    GameObject* placed = GameObject::Create("Placed");
    Quiet* quiet = placed->AddComponent<Quiet>();
    placed->SetActive(false);
    EXPECT_EQ(QuietSingleton::Instance(none), nullptr) << "inactive objects are not searched";
    placed->SetActive(true);
    EXPECT_EQ(QuietSingleton::Instance(none), quiet);
    EXPECT_EQ(engine().objectCount(), 1u);
}

TEST_F(SceneSingletonTest, ANewEngineStartsWithNoneRegistered) {
    Singleton::Instance(Create);
    RestartEngine(DefaultConfig());
    EXPECT_EQ(Singleton::Find(), nullptr);
}

}  // namespace
}  // namespace engine
