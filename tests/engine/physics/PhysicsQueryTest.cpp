// Ray, all-hits ray and overlap queries: layer masks, triggers, rays starting inside colliders, body colliders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/PhysicsTestContext.h"

namespace engine::test {
namespace {

// Fires rays, overlap spheres and capsule checks at a few fixed shapes and compares the results
// with values worked out from the layout. PhysicsQueryTest rebuilds one row of colliders before
// each test, so its expected numbers follow from SetUp, and moving or resizing a shape there means
// recomputing the tables. The two later fixtures start without that row and build their own
// shapes, to measure how exactly rays meet turned boxes and round surfaces.
constexpr int kTriggerLayer = 4, kAI = 9, kInWall = 11, kOutWall = 12, kFloor = 17;
// Turns a layer number into its mask bit, for example 11 into 2048. The unsigned 1 keeps the shift
// valid up to layer 31.
constexpr std::uint32_t Bit(int layer) { return 1u << layer; }

// Along +z from the origin at height 1: a trigger volume (z 2.5..3.5), an inner wall (4.5..5.5), an outer wall
// (9.5..10.5), a character capsule of radius 0.5 at z 15; a floor below.
class PhysicsQueryTest : public PhysicsTestContext {
protected:
    void SetUp() override {
        PhysicsTestContext::SetUp();
        CreateFloor(0.0f, kFloor);
        CreateBox("Trigger", {0, 1, 3}, {2, 2, 1}, kTriggerLayer, 0, /*trigger=*/true);
        CreateBox("InWall", {0, 1.5f, 5}, {4, 3, 1}, kInWall);
        CreateBox("OutWall", {0, 1.5f, 10}, {4, 3, 1}, kOutWall);
        // The position is the capsule's foot, not its centre: with height 2 it spans y 0 to 2, and
        // its near side is at z 14.5.
        CreateCapsule("AI", {0, 0, 15}, 0.5f, 2.0f, kAI);
    }
    // Joins the hit objects' names with single spaces in buffer order, so one string comparison
    // checks both which colliders were hit and in what order. No hits give an empty string.
    static std::string Names(const RaycastHit* hits, int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += (i ? " " : "") + hits[i].collider->gameObject()->name;
        return s;
    }
};

TEST_F(PhysicsQueryTest, ClosestHitFollowsMaskTriggersAndDistance) {
    struct Case {
        const char* what;
        Vector3 origin;
        float maxDistance;
        std::uint32_t mask;
        QueryTriggerInteraction triggers;
        const char* expected;  // "" for no hit
        float distance;
    };
    const Vector3 o{0, 1, 0};
    // The ray runs level at height 1 and so never meets the floor. A collider that contains the
    // origin is not reported: from z 5, inside the inner wall, the first hit is the outer wall's
    // face at 9.5, at distance 4.5; from z 3, inside the trigger, it is the inner wall's face at
    // 4.5, at distance 1.5.
    const Case cases[] = {
        {"every layer: the trigger first", o, Physics::Infinity, Physics::AllLayers, QueryTriggerInteraction::UseGlobal,
         "Trigger", 2.5f},
        {"triggers ignored", o, Physics::Infinity, Physics::AllLayers, QueryTriggerInteraction::Ignore, "InWall", 4.5f},
        {"outer wall layer only", o, Physics::Infinity, Bit(kOutWall), QueryTriggerInteraction::UseGlobal, "OutWall",
         9.5f},
        {"the capsule behind both walls", o, Physics::Infinity, Bit(kAI), QueryTriggerInteraction::UseGlobal, "AI",
         14.5f},
        {"two layers: the nearer", o, Physics::Infinity, Bit(kAI) | Bit(kOutWall), QueryTriggerInteraction::UseGlobal,
         "OutWall", 9.5f},
        {"empty mask", o, Physics::Infinity, 0u, QueryTriggerInteraction::UseGlobal, "", 0},
        {"too short", o, 4.0f, Bit(kInWall), QueryTriggerInteraction::UseGlobal, "", 0},
        {"just long enough", o, 4.6f, Bit(kInWall), QueryTriggerInteraction::UseGlobal, "InWall", 4.5f},
        {"starts inside the inner wall: reports what lies beyond",
         {0, 1, 5},
         Physics::Infinity,
         Bit(kInWall) | Bit(kOutWall),
         QueryTriggerInteraction::UseGlobal,
         "OutWall",
         4.5f},
        {"starts inside the only wall on the mask",
         {0, 1, 5},
         Physics::Infinity,
         Bit(kInWall),
         QueryTriggerInteraction::UseGlobal,
         "",
         0},
        {"starts inside the trigger",
         {0, 1, 3},
         Physics::Infinity,
         Physics::AllLayers,
         QueryTriggerInteraction::Collide,
         "InWall",
         1.5f},
        {"starts inside the capsule",
         {0, 1, 15},
         Physics::Infinity,
         Bit(kAI),
         QueryTriggerInteraction::UseGlobal,
         "",
         0},
        {"starts just before the wall's face",
         {0, 1, 4.49f},
         Physics::Infinity,
         Bit(kInWall),
         QueryTriggerInteraction::UseGlobal,
         "InWall",
         0.01f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RaycastHit hit;
        const bool found = Physics::Raycast(c.origin, {0, 0, 1}, hit, c.maxDistance, c.mask, c.triggers);
        // An empty expected name has the terminating zero as its first character and stands for a
        // miss. A mismatch has to end the test here, because the lines below use hit.collider.
        ASSERT_EQ(found, *c.expected != 0);
        EXPECT_EQ(Physics::Raycast(c.origin, {0, 0, 1}, c.maxDistance, c.mask, c.triggers), found);
        if (!found) {
            EXPECT_EQ(hit.collider, nullptr);
            continue;
        }
        EXPECT_EQ(hit.collider->gameObject()->name, c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 2e-3f);
        EXPECT_NEAR(hit.point.z, c.origin.z + c.distance, 2e-3f);
        EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    }
}

TEST_F(PhysicsQueryTest, GlobalTriggerSwitchDecidesUseGlobal) {
    RaycastHit hit;
    // With the switch off, a query that leaves the trigger choice at its default passes through
    // the volume at 2.5 and meets the inner wall behind it.
    Physics::SetQueriesHitTriggers(false);
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject()->name, "InWall");
    // A trigger on the target layers is still reported when the query asks for triggers.
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit, 100, Bit(kTriggerLayer), QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.collider->gameObject()->name, "Trigger");
    // Same ray and mask without the explicit Collide: now the switch decides, so the ray misses
    // here and hits once the switch is on again.
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit, 100, Bit(kTriggerLayer)));
    Physics::SetQueriesHitTriggers(true);
    EXPECT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit, 100, Bit(kTriggerLayer)));
}

TEST_F(PhysicsQueryTest, HitOnABodyNamesTheBodyAndItsTransform) {
    RaycastHit hit;
    // The capsule's far side is at z 15.5, so the ray from z 20 travels 4.5. The distance is in
    // world units, not in multiples of the direction's length of 3, which would give 1.5.
    ASSERT_TRUE(Physics::Raycast({0, 1, 20}, {0, 0, -3}, hit, 100, Bit(kAI)));  // direction need not be unit
    EXPECT_NEAR(hit.distance, 4.5f, 2e-3f);
    EXPECT_NEAR(hit.normal.z, 1.0f, 1e-3f);
    ASSERT_NE(hit.rigidbody(), nullptr);
    EXPECT_EQ(hit.transform(), hit.rigidbody()->transform());
    EXPECT_EQ(hit.gameObject()->name, "AI");
    // Straight down onto the capsule's top: total height 2 includes the caps.
    ASSERT_TRUE(Physics::Raycast({0, 10, 15}, {0, -1, 0}, hit, 100, Bit(kAI)));
    EXPECT_NEAR(hit.point.y, 2.0f, 2e-3f);
    // Static hits have no body; the transform is the collider's own.
    ASSERT_TRUE(Physics::Raycast({0, 5, 5}, {0, -1, 0}, hit, 100, Bit(kInWall)));
    EXPECT_EQ(hit.rigidbody(), nullptr);
    EXPECT_EQ(hit.transform(), hit.collider->transform());
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {0, 0, 0}, hit));  // no direction, no hit
}

TEST_F(PhysicsQueryTest, AllHitsComeNearestFirst) {
    struct Case {
        const char* what;
        Vector3 origin;
        std::uint32_t mask;
        QueryTriggerInteraction triggers;
        int bufferSize;
        const char* expected;
    };
    // The ray meets at most four colliders, so 8 slots hold them all, while 2 slots cut the list
    // after the two nearest. As with a single ray, the wall around the origin is left out.
    const Case cases[] = {
        {"everything along the ray",
         {0, 1, 0},
         Physics::AllLayers,
         QueryTriggerInteraction::UseGlobal,
         8,
         "Trigger InWall OutWall AI"},
        {"triggers ignored", {0, 1, 0}, Physics::AllLayers, QueryTriggerInteraction::Ignore, 8, "InWall OutWall AI"},
        {"a small buffer keeps the nearest",
         {0, 1, 0},
         Physics::AllLayers,
         QueryTriggerInteraction::UseGlobal,
         2,
         "Trigger InWall"},
        {"walls only",
         {0, 1, 0},
         Bit(kInWall) | Bit(kOutWall),
         QueryTriggerInteraction::UseGlobal,
         8,
         "InWall OutWall"},
        {"from inside the inner wall",
         {0, 1, 5},
         Physics::AllLayers,
         QueryTriggerInteraction::UseGlobal,
         8,
         "OutWall AI"},
        {"nothing on the mask", {0, 1, 0}, Bit(kFloor), QueryTriggerInteraction::UseGlobal, 8, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RaycastHit buffer[8];
        const int n = Physics::RaycastAll(c.origin, {0, 0, 1}, 100, c.mask, buffer, c.bufferSize, c.triggers);
        EXPECT_EQ(Names(buffer, n), c.expected);
        for (int i = 1; i < n; ++i) EXPECT_LT(buffer[i - 1].distance, buffer[i].distance);
        const std::vector<RaycastHit> all = Physics::RaycastAll(c.origin, {0, 0, 1}, 100, c.mask, c.triggers);
        // The overload that returns a vector takes no size limit, so it is compared only where the
        // buffer could not cut the list short. In the case with 2 slots it would return all four
        // names.
        if (c.bufferSize >= 8) {
            EXPECT_EQ(Names(all.data(), static_cast<int>(all.size())), c.expected);
        }
    }
}

TEST_F(PhysicsQueryTest, OverlapSphereReportsEachColliderOnceIntoTheBuffer) {
    struct Case {
        const char* what;
        Vector3 center;
        float radius;
        std::uint32_t mask;
        QueryTriggerInteraction triggers;
        int maxResults;
        std::vector<std::string> expected;  // in any order
    };
    // A sphere of radius 1 at z 4 spans z 3 to 5, so it reaches both the trigger, which ends at
    // 3.5, and the wall, which begins at 4.5. At height 1.5 it stays 0.5 above the floor; at
    // height 0.5 it dips below it. In the capsule case the centre is 0.9 from the axis, less than
    // the two radii of 0.5 together.
    const Case cases[] = {
        {"trigger and wall",
         {0, 1.5f, 4},
         1.0f,
         Physics::AllLayers,
         QueryTriggerInteraction::UseGlobal,
         10,
         {"Trigger", "InWall"}},
        {"triggers ignored", {0, 1.5f, 4}, 1.0f, Physics::AllLayers, QueryTriggerInteraction::Ignore, 10, {"InWall"}},
        {"mask picks the wall", {0, 1.5f, 4}, 1.0f, Bit(kInWall), QueryTriggerInteraction::UseGlobal, 10, {"InWall"}},
        {"the floor as well",
         {0, 0.5f, 4},
         1.0f,
         Bit(kInWall) | Bit(kFloor),
         QueryTriggerInteraction::UseGlobal,
         10,
         {"InWall", "Floor"}},
        {"the capsule of a body",
         {0.9f, 1, 15},
         0.5f,
         Physics::AllLayers,
         QueryTriggerInteraction::UseGlobal,
         10,
         {"AI"}},
        {"in the open", {0, 1.5f, 7.5f}, 1.0f, Physics::AllLayers, QueryTriggerInteraction::UseGlobal, 10, {}},
        {"mask without them", {0, 1.5f, 4}, 1.0f, Bit(kAI), QueryTriggerInteraction::UseGlobal, 10, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Collider* found[10] = {};
        const int n = Physics::OverlapSphereNonAlloc(c.center, c.radius, found, c.maxResults, c.mask, c.triggers);
        std::vector<std::string> names;
        for (int i = 0; i < n; ++i) names.push_back(found[i]->gameObject()->name);
        // The table is const, so a copy is sorted. Sorting both lists makes the order of results
        // irrelevant, while a collider reported twice would still fail the comparison.
        std::vector<std::string> expected = c.expected;
        std::sort(names.begin(), names.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(names, expected);
    }
    // Two colliders overlap this sphere, as in the first case, but the return value counts what
    // was stored, not what was found.
    Collider* one[1] = {};
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 1.5f, 4}, 1.0f, one, 1), 1);  // never more than the buffer holds
    Collider* body[1] = {};
    // The small sphere lies wholly inside the capsule without reaching its surface, and still
    // counts as an overlap.
    ASSERT_EQ(Physics::OverlapSphereNonAlloc({0, 1, 15}, 0.1f, body, 1, Bit(kAI)), 1);
    EXPECT_NE(body[0]->attachedRigidbody(), nullptr);
}

TEST_F(PhysicsQueryTest, CheckSphereAndCapsuleIgnoreTriggers) {
    struct Case {
        const char* what;
        // The centres of the capsule's two end spheres, so the shape reaches one radius beyond
        // each. Equal points make it a sphere.
        Vector3 a, b;
        float radius;
        std::uint32_t mask;
        bool expected;
    };
    // The end point plus the radius is measured against the wall's face at 4.5: 3.9 + 0.7 = 4.6
    // touches and 3.9 + 0.5 = 4.4 does not. The capsule that ends at 3.8 runs right through the
    // trigger volume, which must not count. Over the floor, 0.6 - 0.5 leaves a gap of 0.1, while
    // 0.4 - 0.5 reaches 0.1 below it.
    const Case cases[] = {
        {"sphere in the trigger only", {0, 1, 3}, {0, 1, 3}, 0.4f, Physics::AllLayers, false},
        {"sphere touching the wall", {0, 1.5f, 3.9f}, {0, 1.5f, 3.9f}, 0.7f, Physics::AllLayers, true},
        {"sphere short of the wall", {0, 1.5f, 3.9f}, {0, 1.5f, 3.9f}, 0.5f, Physics::AllLayers, false},
        {"wall not on the mask", {0, 1.5f, 5}, {0, 1.5f, 5}, 0.5f, Bit(kAI), false},
        {"capsule reaching into the wall", {0, 1.5f, 2}, {0, 1.5f, 4.2f}, 0.4f, Physics::AllLayers, true},
        {"capsule short of the wall", {0, 1.5f, 2}, {0, 1.5f, 3.8f}, 0.4f, Physics::AllLayers, false},
        {"upright capsule above the floor", {0, 0.6f, 7}, {0, 2.5f, 7}, 0.5f, Physics::AllLayers, false},
        {"upright capsule touching the floor", {0, 0.4f, 7}, {0, 2.5f, 7}, 0.5f, Bit(kFloor), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Equal ends go through both functions, so a capsule of no length has to agree with the
        // sphere check.
        if (c.a == c.b) {
            EXPECT_EQ(Physics::CheckSphere(c.a, c.radius, c.mask), c.expected);
        }
        EXPECT_EQ(Physics::CheckCapsule(c.a, c.b, c.radius, c.mask), c.expected);
    }
}

TEST_F(PhysicsQueryTest, BoundsAndClosestPointFollowTheTransform) {
    GameObject* wall = GameObject::Find("InWall");
    auto* box = wall->GetComponent<BoxCollider>();
    Bounds b = box->bounds();
    EXPECT_NEAR(b.center.z, 5.0f, 1e-5f);
    EXPECT_NEAR(b.size().x, 4.0f, 1e-5f);
    EXPECT_NEAR(b.size().y, 3.0f, 1e-5f);
    // A quarter turn about y swaps the wall's extents: x shrinks from 4 to 1 and z grows from 1 to
    // 4, so the wall now spans z 3 to 7. No step runs before the bounds are read again, so they
    // have to follow the transform directly.
    wall->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    b = box->bounds();
    EXPECT_NEAR(b.size().x, 1.0f, 1e-4f);
    EXPECT_NEAR(b.size().z, 4.0f, 1e-4f);
    const Vector3 p = box->ClosestPoint({0, 1.5f, 0});
    EXPECT_NEAR(p.z, 3.0f, 1e-4f);
    EXPECT_EQ(box->ClosestPoint({0, 1.5f, 5}), (Vector3{0, 1.5f, 5}));  // inside: the point itself

    auto* capsule = GameObject::Find("AI")->GetComponent<CapsuleCollider>();
    b = capsule->bounds();
    EXPECT_NEAR(b.min().y, 0.0f, 1e-5f);
    EXPECT_NEAR(b.max().y, 2.0f, 1e-5f);
    EXPECT_NEAR(b.size().x, 1.0f, 1e-5f);
    capsule->SetEnabled(false);
    EXPECT_EQ(capsule->bounds().size(), Vector3{});  // out of the world: empty
}

}  // namespace
}  // namespace engine::test

namespace engine::test {
namespace {

class RayPrecisionTest : public PhysicsTestContext {};

// The path-finding scan takes node heights from downward rays; an error of a centimetre turns a flat floor
// into steps and every node into a path corner.
TEST_F(RayPrecisionTest, DownwardRaysFindATurnedBoxTopExactly) {
    struct Case {
        Vector3 size;  // the slab's top is at height 1
        float yaw;
    };
    // A small block and a level-sized thin floor, square and turned.
    const Case cases[] = {
        {{10, 1, 10}, 0}, {{10, 1, 10}, 30}, {{10, 1, 10}, 45}, {{44, 0.2f, 44}, 0}, {{44, 0.2f, 44}, 45}};
    for (const Case& c : cases) {
        // Half the thickness below 1 puts the top at height 1 for both slabs: the centre is at 0.5
        // for thickness 1 and at 0.9 for thickness 0.2.
        GameObject* box = CreateBox("Slab", {0, 1 - c.size.y / 2, 0}, c.size);
        box->transform()->SetRotation(Quaternion::Euler(0, c.yaw, 0));
        // Inside the circle the slab covers at every turn.
        const float r = c.size.x * 0.5f * 0.68f;
        float worst = 0;
        // The uneven divisors give 13 by 12 rays, none of them on the slab's centre lines. The
        // factor 0.68 keeps the farthest ray on the slab at any yaw: for size 10, r is 3.4 and the
        // grid's corner lies 4.81 from the centre, inside the circle of radius 5.
        for (float x = -r; x <= r; x += r / 6.3f)
            for (float z = -r; z <= r; z += r / 5.7f) {
                RaycastHit hit;
                ASSERT_TRUE(Physics::Raycast({x, 101, z}, Vector3::down(), hit, 999.0f)) << "yaw " << c.yaw;
                worst = std::max(worst, std::fabs(hit.point.y - 1.0f));
            }
        EXPECT_LT(worst, 1e-3f) << "size " << c.size.x << " yaw " << c.yaw;
        // The next slab goes in the same place, so this one has to be gone first.
        DestroyImmediate(box);
    }
}

// Sideways rays against a box turned 45 degrees: the hit lies on the face it meets, with that face's normal,
// and a ray past its side corner misses.
TEST_F(RayPrecisionTest, SidewaysRaysMeetTheFacesOfATurnedBox) {
    GameObject* box = CreateBox("Post", {0, 1, 20}, {2, 2, 2});
    box->transform()->SetRotation(Quaternion::Euler(0, 45, 0));
    const float half = std::sqrt(2.0f);  // centre to the corner that points at the rays
    struct Case {
        float x;
        bool hits;
        float distance;
        Vector3 normal;
    };
    const float s = std::sqrt(0.5f);
    // Each face recedes from the front corner at 45 degrees, so a ray offset by x travels |x|
    // farther than one aimed at the corner: 10 - 1.414 + 0.5 = 9.086 for the first. The sign of x
    // picks the face and with it the sign of the normal's x.
    const Case cases[] = {
        {0.5f, true, 10 - half + 0.5f, {s, 0, -s}},
        {-0.8f, true, 10 - half + 0.8f, {-s, 0, -s}},
        {half + 0.01f, false, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        RaycastHit hit;
        ASSERT_EQ(Physics::Raycast({c.x, 1, 10}, Vector3::forward(), hit, 50.0f), c.hits);
        if (!c.hits) continue;
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit.point.z, 10 + c.distance, 1e-3f);
        EXPECT_NEAR(Vector3::Distance(hit.normal, c.normal), 0, 1e-3f);
        EXPECT_EQ(hit.collider->gameObject(), box);
    }
}

}  // namespace
}  // namespace engine::test

namespace engine::test {
namespace {

class RoundShapeRayTest : public PhysicsTestContext {};

// Spheres and capsules (static, and as a body's child) are met where their surface is: the side of a
// capsule, its round top, a sphere; a ray that passes just beside misses; a turned capsule lies along its
// new axis.
TEST_F(RoundShapeRayTest, RaysMeetSpheresAndCapsulesOnTheirSurface) {
    CreateCapsule("Standing", {0, 0, 10}, 0.5f, 3.0f, 0, 0.0f);  // static, axis y from 0.5 to 2.5 + caps
    CreateCapsule("Walking", {20, 0, 10}, 0.8f, 3.0f, 0, 1.0f);  // on a body
    CreateSphere("Ball", {-20, 1, 10}, 1.0f);
    GameObject* lying = CreateCapsule("Lying", {40, 1, 10}, 0.5f, 4.0f, 0, 0.0f);
    lying->transform()->SetRotation(Quaternion::Euler(0, 0, 90));  // along x now, from x 36 to 40
    struct Case {
        const char* what;
        Vector3 origin, direction;
        const char* expected;  // "" for no hit
        float distance;
        Vector3 normal;
    };
    const float top = 3.0f;  // the standing capsule's height
    // At 0.6 above the ball's centre the surface is sqrt(1 - 0.36) = 0.8 in front of it, which
    // gives the distance 10 - 0.8 and the normal (0, 0.6, -0.8). The two misses pass only 0.01 and
    // 0.1 outside their capsules, so a shape that is slightly too large would fail.
    const Case cases[] = {
        {"the side of a static capsule", {0, 1.5f, 0}, {0, 0, 1}, "Standing", 9.5f, {0, 0, -1}},
        {"its round top from above", {0, 10, 10}, {0, -1, 0}, "Standing", 10 - top, {0, 1, 0}},
        {"just beside it", {0.51f, 1.5f, 0}, {0, 0, 1}, "", 0, {}},
        {"the side of a body's capsule", {20, 1.5f, 0}, {0, 0, 1}, "Walking", 9.2f, {0, 0, -1}},
        {"a sphere", {-20, 1, 0}, {0, 0, 1}, "Ball", 9.0f, {0, 0, -1}},
        {"a sphere off centre", {-20, 1.6f, 0}, {0, 0, 1}, "Ball", 10 - 0.8f, {0, 0.6f, -0.8f}},
        {"a lying capsule along its axis", {30, 1, 10}, {1, 0, 0}, "Lying", 6.0f, {-1, 0, 0}},
        {"a lying capsule across", {38, 5, 10}, {0, -1, 0}, "Lying", 3.5f, {0, 1, 0}},
        {"past a lying capsule's end", {40.1f, 5, 10}, {0, -1, 0}, "", 0, {}},
    };
    // The side of the walking capsule is straight from y 0.8 to 2.2, so a small drop of its body
    // in this step would not change the distance measured at y 1.5.
    StepFixed();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RaycastHit hit;
        const bool any = Physics::Raycast(c.origin, c.direction, hit, 50.0f);
        ASSERT_EQ(any, c.expected[0] != 0);
        if (!any) continue;
        EXPECT_EQ(hit.collider->gameObject()->name, c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        EXPECT_LT((hit.normal - c.normal).magnitude(), 1e-3f);
    }
}

}  // namespace
}  // namespace engine::test
