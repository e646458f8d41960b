// Transforms moved by code reach physics before steps and queries (teleports); bodies write their pose back.
#include <gtest/gtest.h>

#include "engine/physics/PhysicsTestContext.h"

namespace engine::test {
namespace {

class TransformSyncTest : public PhysicsTestContext {
protected:
    static float HitZ(const Vector3& from = {0, 1, 0}) {
        RaycastHit hit;
        return Physics::Raycast(from, {0, 0, 1}, hit) ? hit.point.z : -1.0f;
    }
};

TEST_F(TransformSyncTest, MovedStaticColliderIsWhereItsTransformIsAtTheNextQuery) {
    GameObject* wall = CreateBox("Wall", {0, 1, 5}, {2, 2, 1});
    EXPECT_NEAR(HitZ(), 4.5f, 2e-3f);
    wall->transform()->SetPosition({0, 1, 8});
    EXPECT_NEAR(HitZ(), 7.5f, 2e-3f);
    wall->transform()->SetLocalScale({2, 2, 3});  // scale rebuilds the shape
    EXPECT_NEAR(HitZ(), 6.5f, 2e-3f);
    wall->transform()->SetRotation(Quaternion::Euler(0, 90, 0));  // now 2 deep along z
    EXPECT_NEAR(HitZ(), 7.0f, 2e-3f);

    // Without auto sync a batch of queries sees the world as last synced, until SyncTransforms.
    Physics::SetAutoSyncTransforms(false);
    wall->transform()->SetPosition({0, 1, 12});
    EXPECT_NEAR(HitZ(), 7.0f, 2e-3f);
    Physics::SyncTransforms();
    EXPECT_NEAR(HitZ(), 11.0f, 2e-3f);
    Physics::SetAutoSyncTransforms(true);
}

TEST_F(TransformSyncTest, MovingAParentMovesItsColliders) {
    GameObject* level = GameObject::Create("Level");
    GameObject* wall = CreateBox("Wall", {0, 1, 5}, {2, 2, 1});
    wall->transform()->SetParent(level->transform());
    level->transform()->SetRotation(Quaternion::Euler(0, 180, 0));  // the level turned: the wall is at z = -5
    EXPECT_EQ(HitZ(), -1.0f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, -1}, hit));
    EXPECT_NEAR(hit.point.z, -4.5f, 2e-3f);
}

TEST_F(TransformSyncTest, TeleportedBodyKeepsItsVelocityAndWritesItsPoseBack) {
    GameObject* ball = CreateSphere("Ball", {0, 0, 0}, 0.5f, 0, 1.0f);
    auto* body = ball->GetComponent<Rigidbody>();
    body->SetUseGravity(false);
    body->SetVelocity({1, 0, 0});
    StepFixed(50);  // 1 s
    EXPECT_NEAR(ball->transform()->position().x, 1.0f, 1e-4f);
    ball->transform()->SetPosition({10, 2, 0});
    EXPECT_NEAR(HitZ({10, 2, -5}), -0.5f, 2e-3f);  // queries see the teleport at once
    StepFixed(50);
    EXPECT_NEAR(ball->transform()->position().x, 11.0f, 1e-4f);
    EXPECT_NEAR(ball->transform()->position().y, 2.0f, 1e-5f);
    EXPECT_NEAR(body->velocity().x, 1.0f, 1e-4f);
}

TEST_F(TransformSyncTest, ChildColliderOfABodyMovesWithItAndReparentingAttaches) {
    CreateFloor();
    GameObject* cart = GameObject::Create("Cart");
    cart->transform()->SetPosition({0, 3, 0});
    auto* body = cart->AddComponent<Rigidbody>();
    body->SetFreezeRotation(true);
    GameObject* box = CreateBox("Load", {0, 3.5f, 0}, {1, 1, 1});
    auto* collider = box->GetComponent<BoxCollider>();
    EXPECT_EQ(collider->attachedRigidbody(), nullptr);
    box->transform()->SetParent(cart->transform());
    EXPECT_EQ(collider->attachedRigidbody(), body);
    StepFixed(100);  // falls onto the floor together
    EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.02f);
    EXPECT_NEAR(cart->transform()->position().y, 0.0f, 0.02f);
    box->transform()->SetParent(nullptr);
    EXPECT_EQ(collider->attachedRigidbody(), nullptr);  // static again
    cart->GetComponent<Rigidbody>()->SetEnabled(false);
    EXPECT_FALSE(body->inWorld());
}

TEST_F(TransformSyncTest, BodyAddedAfterItsColliderAdoptsIt) {
    GameObject* crate = CreateBox("Crate", {0, 5, 0}, {1, 1, 1});
    auto* collider = crate->GetComponent<BoxCollider>();
    auto* body = crate->AddComponent<Rigidbody>();
    EXPECT_EQ(collider->attachedRigidbody(), body);
    StepFixed(10);
    EXPECT_LT(crate->transform()->position().y, 4.95f);
    body->SetEnabled(false);  // gone: the collider is static where the body left it
    EXPECT_EQ(collider->attachedRigidbody(), nullptr);
    const float y = crate->transform()->position().y;
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, y + 0.5f, 2e-3f);
}

}  // namespace
}  // namespace engine::test
