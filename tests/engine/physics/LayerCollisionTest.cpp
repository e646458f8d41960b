// The 32 × 32 layer collision switch at run time, and objects changing layer at run time.
#include <gtest/gtest.h>

#include "engine/physics/PhysicsTestContext.h"

namespace engine::test {
namespace {

// Checks that a pair of layers can be switched off and on while the world runs, for solid contacts
// and for triggers, and that moving an object to another layer has the same effect. The tests put
// a wall or volume across the path of a walking player capsule, run fixed steps, and judge by how
// far the player got or by what the contact log recorded. The player's pair with the floor is
// never switched, so the player keeps its footing.
constexpr int kPlayer = 8, kDoor = 10, kInWall = 11, kOutWall = 12, kFloor = 17;

class LayerCollisionTest : public PhysicsTestContext {
protected:
    void SetUp() override {
        PhysicsTestContext::SetUp();
        CreateFloor(0.0f, kFloor);
    }
    // A player capsule walking +z at 8 units/s from z = 0.
    GameObject* Player(float x = 0) {
        GameObject* go = CreateCapsule("Player", {x, 0, 0}, 0.8f, 3.0f, kPlayer, 100.0f);
        go->AddComponent<Walker>()->velocity = {0, 0, 8};
        return go;
    }
    static float Z(GameObject* go) { return go->transform()->position().z; }
};

TEST_F(LayerCollisionTest, SwitchingAPairOffLetsThroughOnlyThatLayer) {
    struct Case {
        const char* what;
        int wallLayer;
        bool passes;
    };
    const Case cases[] = {
        {"inner wall, switched off: through", kInWall, true},
        {"outer wall stays solid", kOutWall, false},
        {"door, switched off: through", kDoor, true},
    };
    // The calls and the checks name the two layers in opposite order, because a pair has no
    // direction.
    Physics::IgnoreLayerCollision(kPlayer, kInWall);
    Physics::IgnoreLayerCollision(kDoor, kPlayer, true);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(kInWall, kPlayer));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(kPlayer, kDoor));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(kPlayer, kOutWall));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* wall = CreateBox("Wall", {0, 1.5f, 5}, {6, 3, 1}, c.wallLayer);
        GameObject* player = Player();
        StepFixed(100);
        // The wall is 1 deep around z 5, so its near face is at 4.5 and a blocked player stops at
        // 3.7. Beyond 6 the player's centre has cleared the far face at 5.5.
        if (c.passes) EXPECT_GT(Z(player), 6.0f);
        else EXPECT_NEAR(Z(player), 4.5f - 0.8f, 0.05f);
        DestroyImmediate(wall);
        DestroyImmediate(player);
    }
}

TEST_F(LayerCollisionTest, SwitchingBackMakesItSolidAgainAndEndsContactsAtOnce) {
    GameObject* wall = CreateBox("Wall", {0, 1.5f, 5}, {6, 3, 1}, kInWall);
    GameObject* player = Player();
    ContactLog* log = Log(player);
    StepFixed(60);  // pressed against the wall
    ASSERT_NEAR(Z(player), 3.7f, 0.05f);
    // The exact list also rules out repeated entries while the player stays pressed against the
    // wall.
    ASSERT_EQ(log->journal, (std::vector<std::string>{"+C:Floor", "+C:Wall"}));

    Physics::IgnoreLayerCollision(kPlayer, kInWall, true);
    StepFixed();
    EXPECT_EQ(log->journal.back(), "-C:Wall");  // the contact ends with the next step
    StepFixed(60);
    EXPECT_GT(Z(player), 6.0f);  // walked through

    Physics::IgnoreLayerCollision(kPlayer, kInWall, false);
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(kPlayer, kInWall));
    wall->transform()->SetPosition({0, 1.5f, Z(player) + 3.0f});  // another wall of that layer ahead
    // The wall's centre is 3 ahead and half its depth is 0.5, so its face is 2.5 ahead.
    const float face = Z(player) + 2.5f;
    StepFixed(60);
    EXPECT_NEAR(Z(player), face - 0.8f, 0.05f);
}

TEST_F(LayerCollisionTest, TriggersFollowTheSwitch) {
    GameObject* volume = CreateBox("Volume", {0, 1.5f, 3}, {4, 3, 2}, kInWall, 0, /*trigger=*/true);
    Physics::IgnoreLayerCollision(kPlayer, kInWall);
    GameObject* player = Player();
    StepFixed(40);
    EXPECT_EQ(Log(volume)->triggerEnters, 0);
    Physics::IgnoreLayerCollision(kPlayer, kInWall, false);
    // The player starts over in front of the volume, which begins at z 2, so the single enter
    // expected below belongs to this second walk.
    player->transform()->SetPosition({0, 0, 0});
    StepFixed(40);
    EXPECT_EQ(Log(volume)->triggerEnters, 1);
}

TEST_F(LayerCollisionTest, LayerChangeAtRunTimeUpdatesFiltersAndMasks) {
    constexpr int kGhost = 20;
    Physics::IgnoreLayerCollision(kPlayer, kGhost);
    GameObject* crate = CreateBox("Crate", {0, 1.5f, 5}, {6, 3, 1}, 0);
    GameObject* player = Player();
    // The ray starts inside the player's own capsule, but the mask leaves out the player's layer.
    EXPECT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, 10, 1u << 0));
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, 10, 1u << kGhost));
    StepFixed(40);
    ASSERT_NEAR(Z(player), 3.7f, 0.05f);  // blocked while on layer 0

    crate->SetLayer(kGhost);
    // No step runs between the layer change and this ray, so queries have to see the new layer at
    // once.
    EXPECT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, 10, 1u << kGhost));
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, 10, 1u << 0));
    StepFixed(40);
    EXPECT_GT(Z(player), 6.0f);  // passes once it is a ghost

    // A body changing layer works the same way.
    constexpr int kPhantom = 21;
    Physics::IgnoreLayerCollision(kPhantom, 0);
    crate->SetLayer(0);
    player->SetLayer(kPhantom);
    player->transform()->SetPosition({0, 0, 0});
    StepFixed(40);
    EXPECT_GT(Z(player), 6.0f);
    // The crate is on layer 0 again, and that layer's pair with the player's layer was never
    // switched off, so the player is blocked.
    player->SetLayer(kPlayer);
    player->transform()->SetPosition({0, 0, 0});
    StepFixed(40);
    EXPECT_NEAR(Z(player), 3.7f, 0.05f);
}

}  // namespace
}  // namespace engine::test
