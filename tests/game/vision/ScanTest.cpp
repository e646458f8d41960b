/*
 * Checks the fan of 256 distances that Scan measures on a frame and hands to its material as
 * "_FloatArray", along with its spin and its separate look ray. Most tests place box walls around
 * a scan, step the engine and compare entries with geometry or with single physics queries. Entry
 * 127 points straight to the scan's left, which is why so many tests put a wall there and expect
 * 1.5. An entry of -1 means that the ray met nothing within its reach of 2.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/content/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/CoreFixture.h"
#include "game/vision/Scan.h"

namespace Tamblewick::test {
namespace {

class ScanTest : public CoreFixture {
protected:
    // Null until MakeScan runs. The component belongs to the running engine, so a restart leaves
    // this pointer stale until MakeScan is called again.
    Scan* scan = nullptr;

    // Makes a scan with a material of its own, so that a test can read the distances back from it.
    // They are there only after a frame has been stepped.
    void MakeScan(float yaw, float angle) {
        engine::GameObject* go = engine::GameObject::Create("ScanFx");
        go->transform()->SetEulerAngles({0, yaw, 0});
        scan = go->AddComponent<Scan>();
        scan->angle = angle;
        scan->mat = std::make_shared<engine::Material>("Scan");
    }
    // The scale serves as the wall's full size: a centre x of -2 with width 1 puts the near face
    // at x = -1.5.
    static void Wall(const engine::Vector3& center, const engine::Vector3& scale) {
        engine::GameObject* w = engine::GameObject::Create("Wall");
        w->transform()->SetPosition(center);
        w->transform()->SetLocalScale(scale);
        w->AddComponent<engine::BoxCollider>();
    }
};

TEST_F(ScanTest, NothingNearGivesMinusOneEverywhere) {
    MakeScan(0, 45);
    StepFrames(1);
    const std::vector<float>& got = scan->mat->GetFloatArray("_FloatArray");
    ASSERT_EQ(got.size(), 256u);
    for (float d : got) EXPECT_EQ(d, -1.0f);
}

TEST_F(ScanTest, AWallOneAndAHalfToTheLeftShapesTheFan) {
    struct Case {
        float yaw;
        engine::Vector3 center, scale;
    };
    // Both walls have their near face 1.5 to the scan's left. At yaw 0 left is -x, at yaw 90 it is
    // +z.
    const Case cases[] = {{0, {-2, 0, 0}, {1, 3, 40}}, {90, {0, 0, 2}, {40, 3, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.yaw);
        // A new engine clears the wall and scan of the case before, which would otherwise stand in
        // this fan too.
        RestartEngine(DefaultConfig());
        Wall(c.center, c.scale);
        MakeScan(c.yaw, 60);
        StepFrames(1);
        const std::vector<float> got = scan->mat->GetFloatArray("_FloatArray");
        ASSERT_EQ(got.size(), 256u);
        EXPECT_NEAR(got[127], 1.5f, 1e-3f);
        for (int i = 0; i < 256; ++i) {
            // Index 127 gives 60 * (256 / 256 - 1) = 0 degrees, index 255 gives +60 and index 0
            // about -59.5.
            const float off = 60.0f * (2.0f * (i + 1) / 256 - 1);  // degrees off the left-hand direction
            // A ray turned by some angle from the wall's normal travels 1.5 / cos(angle): about
            // 1.96 at 40 degrees, but 3 at 60 degrees, which is out of reach.
            const float expect = 1.5f / std::cos(off * 0.017453292f);
            // Expected distances between 1.99 and 2.01 go unchecked, because rounding may put such
            // a ray on either side of the reach.
            if (expect <= 1.99f) {
                EXPECT_NEAR(got[i], expect, 1e-2f) << i;
            } else if (expect > 2.01f) {
                EXPECT_EQ(got[i], -1.0f) << i;
            }
        }
        // Twenty entries are about 9.4 degrees, where the wall is about 1.52 away.
        EXPECT_GT(got[127 + 20], got[127]);
        EXPECT_GT(got[127 - 20], got[127]);
        EXPECT_EQ(got[0], -1.0f);  // about 60 degrees off
        EXPECT_EQ(got[255], -1.0f);
    }
}

// The fan's rays are answered from the colliders gathered around it: each must read what a single ray query
// reads, whatever the fan's facing and width, among walls, posts, triggers, other layers and the seeker's
// own body around the scan.
TEST_F(ScanTest, EveryFanRayReadsWhatASingleQueryReads) {
    // The scan and the reference queries share this origin, off the centre of the scene so that
    // the fan has no symmetry to hide a wrong direction.
    const engine::Vector3 at{0.3f, 0.5f, -0.2f};
    engine::GameObject* body = engine::GameObject::Create("Seeker");
    body->SetLayer(9);
    body->transform()->SetPosition(at);
    // Every ray starts inside this capsule, as it does when a seeker carries the scan.
    body->AddComponent<engine::CapsuleCollider>()->SetRadius(0.4f);
    Wall({0, -0.5f, 0}, {20, 1, 20});  // the floor, level with the scan's feet
    Wall({-1.4f, 1, 0.5f}, {0.4f, 2, 1.6f});
    engine::GameObject* turned = engine::GameObject::Create("Turned");
    turned->transform()->SetPosition({1.2f, 1, 1.1f});
    // Turned so that its faces line up with no axis, unlike the plain walls.
    turned->transform()->SetEulerAngles({0, 35, 0});
    turned->transform()->SetLocalScale({2, 2, 0.3f});
    turned->AddComponent<engine::BoxCollider>();
    engine::GameObject* post = engine::GameObject::Create("Post");
    post->SetLayer(13);
    post->transform()->SetPosition({1.0f, 0.5f, -1.4f});
    post->AddComponent<engine::SphereCollider>()->SetRadius(0.3f);
    engine::GameObject* trigger = engine::GameObject::Create("Trigger");
    trigger->transform()->SetPosition({-0.6f, 0.5f, -1.6f});
    trigger->AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
    // The near face is at z = 2.05, which is 2.25 from the scan's z of -0.2.
    Wall({0.3f, 1, 2.3f}, {0.5f, 2, 0.5f});  // its near face just beyond reach
    MakeScan(0, 45);
    scan->transform()->SetPosition(at);
    int hits = 0, misses = 0;
    for (float angle : {45.0f, 60.0f, 180.0f}) {
        for (float yaw : {0.0f, 37.0f, 90.0f, 200.0f, 301.0f}) {
            SCOPED_TRACE(testing::Message() << "angle " << angle << " yaw " << yaw);
            scan->angle = angle;
            scan->transform()->SetEulerAngles({0, yaw, 0});
            StepFrames(1);
            const std::vector<float>& got = scan->ArrayFloat();
            ASSERT_EQ(got.size(), 256u);
            for (int k = 1; k <= 256; ++k) {
                // Rebuilds the direction of ray k, counted from 1. With yaw 0, k = 128 gives 180
                // degrees, which is (-1, 0, 0) or straight left, and a larger k turns towards the
                // front.
                const float theta = (yaw + 180 + angle * (2.0f * k / 256 - 1)) * 0.017453292f;
                engine::RaycastHit hit;
                // The length must match the scan's own reach, or hits near the limit would
                // disagree.
                const bool a = engine::Physics::Raycast(at, {std::cos(theta), 0, -std::sin(theta)}, hit, 2);
                if (a) {
                    EXPECT_NEAR(got[k - 1], hit.distance, 1e-5f) << k;
                } else {
                    EXPECT_EQ(got[k - 1], -1.0f) << k;
                }
                (a ? hits : misses)++;
            }
        }
    }
    // Both kinds were met, so the comparison judged something.
    EXPECT_GT(hits, 500);
    EXPECT_GT(misses, 500);
}

TEST_F(ScanTest, TheObjectSpinsAtItsSpeed) {
    MakeScan(0, 45);
    scan->speed = 90;
    StepSeconds(0.5f);
    // 90 degrees a second for half a second is 45. One frame turns it by 1.5 degrees, so the
    // tolerance catches a single frame too many or too few.
    EXPECT_NEAR(scan->transform()->eulerAngles().y, 45.0f, 0.5f);
}

TEST_F(ScanTest, TheLookRaySweepsAndRestarts) {
    MakeScan(0, 45);
    struct Case {
        float t, offset;
    };
    // The offset climbs from -45 by 90 degrees a second: -45 + 0.25 * 90 = -22.5. Just short of 0,
    // at half a second, it jumps back to -45.
    const Case cases[] = {{0, -45}, {0.25f, -22.5f}, {0.49f, -0.9f}, {0.5f, -45}, {0.75f, -22.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        EXPECT_NEAR(scan->LookOffset(c.t), c.offset, 1e-3f);
    }
}

TEST_F(ScanTest, TheLookRayNamesWhatItTouches) {
    // The near face is 1.5 ahead, so a ray of length 3 meets it and one of length 1 falls short. A
    // ray turned 90 degrees runs alongside it.
    Wall({0, 0, 2}, {4, 3, 1});
    MakeScan(0, 45);
    StepFrames(1);
    EXPECT_FALSE(scan->LookAround(engine::Quaternion::Euler(0, 90, 0), 3));
    EXPECT_TRUE(scan->LookAround(engine::Quaternion::identity(), 3));
    EXPECT_TRUE(log().ContainsInfo("看到了：Wall"));
    // This miss also ends the earlier touch, so the next hit counts as a new one and logs once
    // more.
    EXPECT_FALSE(scan->LookAround(engine::Quaternion::identity(), 1));
    // One line per object touched anew, not one a frame while the ray rests on it.
    auto lines = [&] {
        // Held in a local so that begin and end below belong to the same vector.
        const std::vector<std::string> infos = log().Infos();
        return std::count(infos.begin(), infos.end(), std::string("看到了：Wall"));
    };
    const auto before = lines();
    EXPECT_TRUE(scan->LookAround(engine::Quaternion::identity(), 3));
    EXPECT_TRUE(scan->LookAround(engine::Quaternion::identity(), 3));
    // Two hits in a row add one line: the first is a new touch, the second rests on the same
    // object.
    EXPECT_EQ(lines(), before + 1);
}

TEST_F(ScanTest, TheSeekersVisionObjectCarriesAScan) {
    Wall({-2, 0, 0}, {1, 3, 40});
    engine::GameObject* proto = engine::Resources::LoadPrefab("Tamblewick/Prefabs/Effect/Scan");
    ASSERT_NE(proto, nullptr);
    engine::GameObject* vision = engine::Instantiate(proto);
    Scan* s = vision->GetComponentInChildren<Scan>();
    ASSERT_NE(s, nullptr);
    // Without spin, entry 127 keeps pointing at the wall.
    s->speed = 0;
    StepFrames(1);
    ASSERT_NE(s->mat, nullptr);
    EXPECT_NEAR(s->mat->GetFloatArray("_FloatArray")[127], 1.5f, 1e-2f) << "measured from the seeker's feet";
    EXPECT_FALSE(log().HasError());
}

TEST_F(ScanTest, AScanOffScreenWaitsUntilACameraShowsIt) {
    Wall({-2, 0, 0}, {1, 3, 40});
    // This wall stands beside the hidden scan just as the first stands beside the shown one. A
    // hidden scan that measured would read 1.5, so -1 shows that it did not.
    Wall({-2, 0, 100}, {1, 3, 40});
    engine::GameObject* cam = engine::GameObject::Create("Camera");
    cam->AddComponent<engine::Camera>();
    cam->transform()->SetPosition({0, 12, -6});
    cam->transform()->LookAt(engine::Vector3{0, 0, 0});
    engine::GameObject* proto = engine::Resources::LoadPrefab("Tamblewick/Prefabs/Effect/ScanVisual");
    ASSERT_NE(proto, nullptr);
    Scan* shown = engine::Instantiate(proto)->GetComponent<Scan>();
    Scan* hidden = engine::Instantiate(proto)->GetComponent<Scan>();
    shown->speed = hidden->speed = 0;
    hidden->transform()->SetPosition({0, 0.05f, 100});  // out of the camera's view
    StepFrames(3);
    EXPECT_NEAR(shown->ArrayFloat()[127], 1.5f, 1e-3f);
    EXPECT_EQ(hidden->ArrayFloat()[127], -1.0f);
    // Brought into view, it measures from the next frame on.
    hidden->transform()->SetPosition({0, 0.05f, 0.5f});
    // At z = 0.5 the scan is beside the first wall, which runs from z = -20 to 20, so the same 1.5
    // is expected.
    StepFrames(3);
    EXPECT_NEAR(hidden->ArrayFloat()[127], 1.5f, 1e-3f);
}

TEST_F(ScanTest, EveryShippedScanDrawsItsOwnDistances) {
    Wall({-2, 0, 0}, {1, 3, 40});
    engine::GameObject* proto = engine::Resources::LoadPrefab("Tamblewick/Prefabs/Effect/ScanVisual");
    ASSERT_NE(proto, nullptr);
    Scan* nearWall = engine::Instantiate(proto)->GetComponent<Scan>();
    Scan* open = engine::Instantiate(proto)->GetComponent<Scan>();
    nearWall->speed = open->speed = 0;
    nearWall->transform()->SetPosition({0, 0.05f, 0});
    // The wall ends at z = 20, so a scan at 30 has nothing within reach.
    open->transform()->SetPosition({0, 0.05f, 30});
    open->transform()->SetEulerAngles({0, 180, 0});
    StepFrames(1);
    // With one shared material both scans would draw whichever distances were written last.
    ASSERT_NE(nearWall->mat, open->mat);
    // The renderer has to use the very material the scan writes to, or the measured distances
    // would never be drawn.
    EXPECT_EQ(nearWall->GetComponent<engine::MeshRenderer>()->material(), nearWall->mat);
    EXPECT_NEAR(nearWall->mat->GetFloatArray("_FloatArray")[127], 1.5f, 1e-3f);
    EXPECT_EQ(open->mat->GetFloatArray("_FloatArray")[127], -1.0f);
    EXPECT_FALSE(log().HasError());
}

}  // namespace
}  // namespace Tamblewick::test
