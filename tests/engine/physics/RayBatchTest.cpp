// A batch of rays from about one place answers every ray exactly as a single ray query does.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "engine/physics/PhysicsTestContext.h"
#include "engine/physics/RayBatch.h"

namespace engine::test {
namespace {

constexpr int kAI = 9, kInWall = 11, kOutWall = 12, kOther = 3;
constexpr std::uint32_t kMask = (1u << kInWall) | (1u << kOutWall) | (1u << kAI);

// A room around the origin: turned and straight walls, a low block, a post (sphere), a character capsule
// on a body, a body of two boxes, a trigger, a wall on a layer off the mask, and a wall far outside.
class RayBatchTest : public PhysicsTestContext {
protected:
    void SetUp() override {
        PhysicsTestContext::SetUp();
        CreateFloor(0.0f, 17);
        CreateBox("North", {0, 1.5f, 12}, {30, 3, 1}, kOutWall);
        CreateBox("East", {12, 1.5f, 0}, {1, 3, 30}, kOutWall);
        CreateBox("Turned", {4, 1.5f, 6}, {6, 3, 0.5f}, kInWall)->transform()->SetRotation(Quaternion::Euler(0, 35, 0));
        CreateBox("Low", {-3, 0.5f, 5}, {4, 1, 1}, kInWall);
        CreateBox("Tilted", {6, 1, -4}, {3, 2, 3}, kInWall)->transform()->SetRotation(Quaternion::Euler(20, 10, 15));
        CreateSphere("Post", {-5, 1, -3}, 0.7f, kInWall);
        CreateCapsule("Hider", {2, 0, 3}, 0.8f, 3.0f, kAI);
        GameObject* cart = CreateBox("Cart", {-6, 1, 6}, {2, 1, 2}, kInWall, 5.0f);
        GameObject* lid = CreateBox("Lid", {-6, 2, 6}, {1, 0.5f, 1}, kInWall);
        lid->transform()->SetParent(cart->transform());
        CreateBox("Trigger", {0, 1, 8}, {4, 2, 1}, kInWall, 0, /*trigger=*/true);
        CreateBox("OffMask", {-2, 1, -6}, {4, 2, 1}, kOther);
        CreateBox("Far", {0, 1.5f, -40}, {30, 3, 1}, kOutWall);
        StepFixed(2);
    }
};

TEST_F(RayBatchTest, EveryRayInsideTheBoxMatchesTheSingleQuery) {
    Physics::SetAutoSyncTransforms(false);
    const Vector3 centre{0, 1.1f, 0};
    RayBatch batch;
    batch.Gather({-14, -1, -14}, {14, 4, 14}, centre, kMask, QueryTriggerInteraction::Ignore);
    ASSERT_GT(batch.size(), 0);
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> unit(-1, 1);
    int hits = 0, covered = 0;
    for (int i = 0; i < 3000; ++i) {
        // The cone's rays: level from the centre, or from 2 higher, or tilted a little towards a target.
        const Vector3 origin = centre + Vector3(0, i % 3 == 1 ? 2.0f : 0.0f, 0) +
                               (i % 5 == 0 ? Vector3(unit(rng), 0, unit(rng)) * 8 : Vector3::zero());
        const Vector3 dir{unit(rng), i % 3 == 2 ? unit(rng) * 0.2f : 0.0f, unit(rng)};
        const float length = 1 + 12 * (unit(rng) + 1);
        RaycastHit one, many;
        const bool a = Physics::Raycast(origin, dir, one, length, kMask, QueryTriggerInteraction::Ignore);
        const bool b = batch.Raycast(origin, dir, many, length);
        ASSERT_EQ(a, b) << "ray " << i;
        covered += batch.Covers(origin, dir, length);
        if (!a) continue;
        ++hits;
        EXPECT_EQ(one.collider, many.collider) << "ray " << i;
        EXPECT_FLOAT_EQ(one.distance, many.distance) << "ray " << i;
        EXPECT_LT((one.point - many.point).magnitude(), 1e-5f) << "ray " << i;
        EXPECT_LT((one.normal - many.normal).magnitude(), 1e-5f) << "ray " << i;
        EXPECT_EQ(batch.Raycast(origin, dir, length), true);
    }
    // Both kinds were met: hits and misses, rays the batch answered and rays it handed on.
    EXPECT_GT(hits, 500);
    EXPECT_LT(hits, 3000);
    EXPECT_GT(covered, 1500);
    EXPECT_LT(covered, 3000);
    Physics::SetAutoSyncTransforms(true);
}

// Rays from a centre inside a collider: a scan's rays start inside their own character. The batch skips what
// holds the centre, and must still answer as the single query, also for a centre barely inside a surface and
// for a body of two boxes where the other box can still be met.
TEST_F(RayBatchTest, RaysFromInsideAColliderMatchTheSingleQuery) {
    constexpr std::uint32_t kAll = Physics::DefaultRaycastLayers;
    CreateCapsule("Seeker", {-8, 0, -8}, 0.5f, 2.0f, kAI, 1.0f);
    StepFixed(1);
    struct Case {
        const char* inside;
        Vector3 centre;
    };
    const Case cases[] = {
        {"Hider", {2, 1.2f, 3}},         // a capsule without a body
        {"Seeker", {-8, 0.25f, -8}},     // a character's body, low in the bottom cap
        {"Post", {-5, 1.3f, -3}},        // a sphere
        {"Turned", {4, 1.5f, 6}},        // a turned box
        {"Low", {-3, 1.0f - 5e-5f, 5}},  // just under a top face: counts as on it
        {"Cart", {-6.5f, 1.2f, 6.5f}},   // inside one box of a body, the other above
        {"Trigger", {0, 1, 8}},          // a trigger, which these rays meet
    };
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> unit(-1, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inside);
        RayBatch batch;
        batch.Gather(c.centre - Vector3(3, 3, 3), c.centre + Vector3(3, 3, 3), c.centre, kAll,
                     QueryTriggerInteraction::Collide);
        int hits = 0;
        for (int i = 0; i < 400; ++i) {
            const Vector3 dir{unit(rng), i % 4 == 0 ? unit(rng) : unit(rng) * 0.1f, unit(rng)};
            const float length = 0.5f + 2 * (unit(rng) + 1) / 2;
            RaycastHit one, many;
            const bool a = Physics::Raycast(c.centre, dir, one, length, kAll, QueryTriggerInteraction::Collide);
            ASSERT_EQ(a, batch.Raycast(c.centre, dir, many, length)) << "ray " << i;
            if (!a) continue;
            ++hits;
            EXPECT_EQ(one.collider, many.collider) << "ray " << i;
            EXPECT_FLOAT_EQ(one.distance, many.distance) << "ray " << i;
        }
        EXPECT_GT(hits, 0);
    }
    // The body of two boxes: from inside the cart, rays up meet the lid.
    RayBatch batch;
    const Vector3 inCart{-6, 1.2f, 6};
    batch.Gather(inCart - Vector3(3, 3, 3), inCart + Vector3(3, 3, 3), inCart, kAll);
    RaycastHit hit;
    ASSERT_TRUE(batch.Raycast(inCart, Vector3::up(), hit, 3));
    EXPECT_EQ(hit.collider->gameObject()->name, "Lid");
}

// Rays that only graze a box (along its top face, past its edges and corners) are where a quick rejection
// could go wrong: each must still answer as the single query.
TEST_F(RayBatchTest, RaysGrazingABoxMatchTheSingleQuery) {
    // "Low" spans x -5..-1, y 0..1, z 4.5..5.5.
    const float heights[] = {1.0f - 1e-4f, 1.0f, 1.0f + 1e-4f, 1.0f + 2e-3f};
    int hits = 0, misses = 0;
    for (float y : heights) {
        SCOPED_TRACE(y);
        const Vector3 centre{-3, y, 3};
        RayBatch batch;
        batch.Gather(centre - Vector3(4, 2, 4), centre + Vector3(4, 2, 4), centre, kMask,
                     QueryTriggerInteraction::Ignore);
        // Level rays swept across the box, and rays aimed at its near corners from just beside them.
        for (int i = 0; i <= 400; ++i) {
            const float a = (-60 + 120 * static_cast<float>(i) / 400) * 0.017453292f;
            const Vector3 dir{std::sin(a), 0, std::cos(a)};
            const Vector3 corner = i % 2 ? Vector3(-5, y, 4.5f) : Vector3(-1, y, 4.5f);
            const Vector3 toCorner = corner + Vector3(std::sin(a) * 1e-3f, 0, 0) - centre;
            for (const Vector3& d : {dir, toCorner}) {
                RaycastHit one, many;
                const bool single = Physics::Raycast(centre, d, one, 3, kMask, QueryTriggerInteraction::Ignore);
                ASSERT_EQ(single, batch.Raycast(centre, d, many, 3)) << "ray " << i;
                if (single) EXPECT_FLOAT_EQ(one.distance, many.distance) << "ray " << i;
                (single ? hits : misses)++;
            }
        }
    }
    EXPECT_GT(hits, 100);
    EXPECT_GT(misses, 100);
}

TEST_F(RayBatchTest, RaysOutsideTheBoxAskTheWorldAndAClearedBatchSeesNothing) {
    RayBatch batch;
    const Vector3 o{0, 1.5f, 0};
    batch.Gather({-14, -1, -14}, {14, 4, 14}, o, kMask, QueryTriggerInteraction::Ignore);
    // The far wall lies outside the gathered box: only the world knows it.
    RaycastHit hit;
    EXPECT_FALSE(batch.Covers(o, Vector3::back(), 60));
    ASSERT_TRUE(batch.Raycast(o, Vector3::back(), hit, 60));
    EXPECT_EQ(hit.collider->gameObject()->name, "Far");
    EXPECT_NEAR(hit.distance, 39.5f, 1e-4f);
    // A ray that starts inside a wall does not report it but what lies beyond, as the single query.
    batch.Gather({-14, -1, -14}, {14, 4, 14}, o, kMask, QueryTriggerInteraction::Collide);
    RaycastHit single;
    ASSERT_TRUE(Physics::Raycast({0, 1.5f, 12}, Vector3::back(), single, 10, kMask, QueryTriggerInteraction::Collide));
    ASSERT_TRUE(batch.Raycast({0, 1.5f, 12}, Vector3::back(), hit, 10));
    EXPECT_EQ(hit.collider, single.collider);
    EXPECT_EQ(hit.collider->gameObject()->name, "Trigger");
    // No direction: nothing, as the single query.
    EXPECT_FALSE(batch.Raycast(o, Vector3::zero(), 10));
    batch.Clear();
    EXPECT_EQ(batch.size(), 0);
    EXPECT_FALSE(batch.Raycast(o, Vector3::forward(), 20));
}

}  // namespace
}  // namespace engine::test
