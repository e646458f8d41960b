// Role controller: the activity rule, animation and dust, catches, rescues, calls for help, water pools,
// layers and the hiding-place query, on a small arena with real physics and graph.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/nav/Pathfinder.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "game/characters/CharacterFixture.h"
#include "game/characters/FootPrint.h"
#include "game/core/AnimParam.h"
#include "game/core/AudioManager.h"
#include "game/core/GameObjectPool.h"

namespace Tamblewick::test {
namespace {

// Removes the height, so distances compare places on the floor only.
engine::Vector3 Flat(engine::Vector3 v) { return {v.x, 0, v.z}; }

class RoleControllerTest : public CharacterFixture {
protected:
    // aiControllers: [0] the designated seeker, [1] AI2, [2] AI3.
    void SetUp() override {
        // Two hiders besides the player are placed in separate corners, so one can be caught while
        // another stays free as the control.
        CharacterFixture::SetUp();
        BuildArena({{"Player", {0, 0, -5}}, {"Seeker", {-7, 0, 7}}, {"A", {-7, 0, -7}}, {"B", {7, 0, 7}}});
    }
    // The body's mass shows the capture from outside: the tests expect 100 while free and 5 while
    // caught.
    float Mass(RoleController* r) { return r->GetComponent<engine::Rigidbody>()->mass; }
};

TEST_F(RoleControllerTest, EveryCharacterGetsAHeavyUprightBodyAndTheCapsule) {
    // An empty object gets only the controller, so a body and capsule found on it must have been
    // added by the controller and cannot come from a template.
    engine::GameObject* bare = engine::GameObject::Create("Bare");
    RoleController* added = bare->AddComponent<AIContrller>();
    for (RoleController* r : {static_cast<RoleController*>(player), static_cast<RoleController*>(Ai(0)), added}) {
        SCOPED_TRACE(r->gameObject()->name);
        engine::Rigidbody* body = r->GetComponent<engine::Rigidbody>();
        engine::CapsuleCollider* capsule = r->GetComponent<engine::CapsuleCollider>();
        ASSERT_TRUE(body && capsule);
        EXPECT_EQ(body->mass, 100.0f);
        EXPECT_TRUE(body->freezeRotation);
        // With a height of 3 around a centre at 1.4, the capsule reaches from -0.1 to 2.9. Its
        // lower end lies 0.1 below the object's origin, so a standing character's origin is
        // slightly above the floor.
        EXPECT_EQ(capsule->center, engine::Vector3(0, 1.4f, 0));
        EXPECT_EQ(capsule->radius, 0.8f);
        EXPECT_EQ(capsule->height, 3.0f);
        // The id identifies the character in item events and lies in 0 to 9999.
        EXPECT_GE(r->RandomId(), 0);
        EXPECT_LT(r->RandomId(), 10000);
    }
}

TEST_F(RoleControllerTest, CatchesOnlyWhilePlayingAndOnceWithOneCageAndEvent) {
    AIContrller* hider = Ai(2);
    Prepare();
    ASSERT_EQ(hider->RolePlayType(), RolePlayType::People);
    // The refusal must come before the cage is made, so the cage count is checked along with the
    // return value.
    EXPECT_FALSE(hider->GetCaught()) << "during the count-down";
    EXPECT_EQ(CagesOn(hider), 0);

    EventUtil::SendMessage(GameEventType::StartGame);
    // A hider wearing wet footprints stops printing when caught.
    FootPrint* print = PrefabsManager::Instance()
                           ->GetEffect(EffectType::FootPrint, hider->transform()->position(), -1, hider->transform())
                           ->GetComponent<FootPrint>();
    print->SetRelease(engine::Color::white(), 5, true);
    ASSERT_TRUE(print->IsPrinting());

    EXPECT_TRUE(hider->GetCaught());
    // Cage and event are counted after this second attempt, so a repeated catch that added another
    // of either would show up.
    EXPECT_FALSE(hider->GetCaught()) << "already caught";
    EXPECT_EQ(CagesOn(hider), 1);
    EXPECT_EQ(bus.caught, 1);
    EXPECT_EQ(hider->RolePlayState(), RolePlayState::Caught);
    EXPECT_EQ(Mass(hider), 5.0f);
    // The catch starts the rescue cool-down at its full length. It is read before any step, so no
    // time has been taken off yet.
    EXPECT_FLOAT_EQ(hider->RescuedCoolTime(), dm->RescuedCoolTime);
    EXPECT_FALSE(print->IsPrinting());
    // The cage refers back to its prisoner, so whoever reaches the cage can find the character to
    // free.
    ItemObj* cage = hider->transform()->Find("Cage")->gameObject()->GetComponent<ItemObj>();
    EXPECT_EQ(cage->lockPeople.get(), hider);
    // The pose is not read straight after the catch; two physics steps give the controller time to
    // update it.
    StepFixed(2);
    EXPECT_EQ(hider->CurrentAnimState(), AnimState::Dispirited);

    End();
    // This hider was not caught before, so the refusal can only come from the phase of the match.
    EXPECT_FALSE(Ai(1)->GetCaught()) << "after the end";
    EXPECT_EQ(CagesOn(Ai(1)), 0);
}

TEST_F(RoleControllerTest, RescueFreesAndStartsTheCatchCoolDown) {
    Play();
    AIContrller* hider = Ai(2);
    AIContrller* free = Ai(1);
    // Rescuing a free character must do nothing. Otherwise it would raise a Save event and start a
    // cool-down that shields the character from a real catch.
    free->Rescued();
    EXPECT_EQ(bus.Count(ItemEventType::Save), 0) << "a free character is not rescued";
    EXPECT_EQ(free->CaughtCoolTime(), 0);

    ASSERT_TRUE(hider->GetCaught());
    // The rescue follows the catch at once and succeeds, so Rescued itself does not wait for the
    // rescue cool-down.
    hider->Rescued();
    EXPECT_EQ(hider->RolePlayState(), RolePlayState::Normal);
    EXPECT_EQ(Mass(hider), 100.0f);
    ASSERT_EQ(bus.Count(ItemEventType::Save), 1);
    // The event carries the id of the character set free.
    EXPECT_EQ(bus.items.back().Id, hider->RandomId());
    EXPECT_FLOAT_EQ(hider->CaughtCoolTime(), dm->CaughtCoolTime);

    EXPECT_FALSE(hider->GetCaught()) << "within the cool-down";
    // The extra 0.1 s goes past the end of the cool-down, so the same call that was just refused
    // now succeeds.
    StepSeconds(dm->CaughtCoolTime + 0.1f);
    EXPECT_TRUE(hider->GetCaught());
}

TEST_F(RoleControllerTest, ActivityFollowsTheLevelPhaseAndSide) {
    auto flat = [](engine::Vector3 v) { return engine::Vector3(v.x, 0, v.z); };
    const engine::Vector3 start = flat(player->transform()->position());
    // The push is held through the whole test. Whether the player moves then depends on the phase
    // alone, not on a change of input.
    Axes(1, 0);
    StepFixed(10);
    EXPECT_LT(engine::Vector3::Distance(flat(player->transform()->position()), start), 0.05f) << "before Prepare";
    EXPECT_EQ(player->CurrentAnimState(), AnimState::Idle);

    Prepare();
    StepFixed(10);
    EXPECT_GT(engine::Vector3::Distance(player->transform()->position(), start), 1.0f)
        << "a hider walks in the count-down";
    EXPECT_EQ(player->CurrentAnimState(), AnimState::Walk);
    // Both sides are read at the same moment of the count-down: the hider walks while the seeker
    // is held in its pose.
    EXPECT_EQ(Ai(0)->CurrentAnimState(), AnimState::Facepalm) << "seekers cover their eyes";

    End();
    const engine::Vector3 atEnd = player->transform()->position();
    // The pose is set before the steps, with the axes still pushed. An update that kept choosing
    // between idle and walking would overwrite the dance.
    player->PlayerGameAinm(true);
    StepFixed(10);
    EXPECT_LT(engine::Vector3::Distance(player->transform()->position(), atEnd), 0.05f);
    EXPECT_EQ(player->CurrentAnimState(), AnimState::Dance) << "the end pose is kept";
    EXPECT_EQ(Ai(1)->CurrentAnimState(), AnimState::Idle);
}

// The event belongs to the change into walking and not to the walking itself. The hider starts
// twice and so raises two events, however long the first walk lasts; a seeker raises none.
TEST_F(RoleControllerTest, DustEventOncePerChangeIntoWalkAndOnlyForHiders) {
    struct Case {
        const char* what;
        bool playerSeeks;
        int expected;
    };
    NoVision();
    for (const Case& c : {Case{"hider", false, 2}, Case{"seeker", true, 0}}) {
        SCOPED_TRACE(c.what);
        BuildArena({{"Player", {0, 0, -8}}, {"A", {-7, 0, 7}}});
        // The bus keeps its events across arenas, so those of the previous row must go before
        // counting.
        bus.items.clear();
        Play(c.playerSeeks, 1);
        Axes(1, 0);
        StepSeconds(4.5f);  // two dust replays pass without an event
        Axes(0, 0);
        // The player has to reach idle first, or the second push would continue the old walk and
        // raise no new event.
        StepFixed(3);
        EXPECT_EQ(player->CurrentAnimState(), AnimState::Idle);
        Axes(1, 0);
        StepFixed(3);
        // The computer hider walks too: only the player's own dust counts here.
        int own = 0;
        for (const auto& e : bus.items)
            if (e.EventType == ItemEventType::Dust && e.Id == player->RandomId()) ++own;
        EXPECT_EQ(own, c.expected);
        // A push left on would make the next row's player walk as soon as its match starts, before
        // the row sets its own axes.
        Axes(0, 0);
    }
}

TEST_F(RoleControllerTest, CaughtHiderCallsTheFirstNearbyHiderAfterTheCoolDownUnlessThePlayerSeeks) {
    // aiControllers: the seeker, A far away, C near B, then B who gets caught.
    BuildArena(
        {{"Player", {0, 0, -8}}, {"Seeker", {-8, 0, 8}}, {"A", {-8, 0, -8}}, {"C", {7, 0, 2}}, {"B", {7, 0, 7}}});
    Play();
    // C stands 5 units from B, while A is about 21 units away. The player is about 16.5 units off,
    // so C is the one hider near enough to be called.
    AIContrller* near = Ai(2);
    AIContrller* caught = Ai(3);
    ASSERT_TRUE(caught->GetCaught());
    StepSeconds(1.5f);  // 1 s rescue cool-down, then just over 1 s of calling time
    // A zero vector stands for no call received.
    EXPECT_EQ(near->HelpTarget(), engine::Vector3::zero());
    StepSeconds(1.0f);
    // The call hands over the caller's position; half a unit allows for small shifts of the body.
    EXPECT_LT(engine::Vector3::Distance(near->HelpTarget(), caught->transform()->position()), 0.5f);
    EXPECT_EQ(Ai(1)->HelpTarget(), engine::Vector3::zero()) << "too far away";

    // The player takes the seeker's part here, so the indices move down by one: A is 0, C is 1 and
    // the caught B is 2.
    BuildArena({{"Player", {0, 0, -8}}, {"A", {-8, 0, -8}}, {"C", {7, 0, 2}}, {"B", {7, 0, 7}}});
    Play(true, 1);
    ASSERT_TRUE(Ai(2)->GetCaught());
    // Four seconds are well beyond the 2.5 s after which the call had arrived above, so its
    // absence is not a matter of waiting too briefly.
    StepSeconds(4.0f);
    EXPECT_EQ(Ai(1)->HelpTarget(), engine::Vector3::zero()) << "no calls while the player seeks";
}

TEST_F(RoleControllerTest, WaterPoolSwitchesSwimmingAndIsIgnoredWhileCaught) {
    Play();
    AIContrller* hider = Ai(2);
    engine::Animator* anim = hider->GetComponent<engine::Animator>();
    engine::AudioSource* steps = hider->GetComponent<engine::AudioSource>();
    auto particle = [&](const char* child) {
        return hider->transform()->Find(child)->gameObject()->GetComponent<engine::ParticleSystem>();
    };
    // The pool is entered by a direct call, so no pool object is needed. Animation, footstep sound
    // and particles must switch together, or the character would swim with walking dust.
    hider->EnterWaterPool(true);
    EXPECT_TRUE(hider->IsInWater());
    EXPECT_EQ(anim->GetInteger(AnimParam::SwimState), 1);
    // Guards the comparison below, which would also pass if both clips were null.
    ASSERT_NE(AudioManager::Instance()->SwimClip, nullptr);
    EXPECT_EQ(steps->clip, AudioManager::Instance()->SwimClip);
    EXPECT_TRUE(particle("WaterDust")->isPlaying());
    EXPECT_FALSE(particle("Dust")->isPlaying());

    ASSERT_TRUE(hider->GetCaught());
    hider->EnterWaterPool(false);
    EXPECT_TRUE(hider->IsInWater()) << "a caught swimmer keeps swimming";
    EXPECT_EQ(anim->GetInteger(AnimParam::SwimState), 1);
    hider->Rescued();
    // The exit is reported again after the rescue. Now it is accepted and puts the walking clip
    // and dust back.
    hider->EnterWaterPool(false);
    EXPECT_EQ(anim->GetInteger(AnimParam::SwimState), 0);
    EXPECT_EQ(steps->clip, AudioManager::Instance()->WalkClip);
    EXPECT_TRUE(particle("Dust")->isPlaying());
    EXPECT_FALSE(particle("WaterDust")->isPlaying());
}

TEST_F(RoleControllerTest, SeekersVisionObjectWakesWithPlayAndRisesInWater) {
    // The template must be in place before the arena is built, so that it is there when the seeker
    // gets its vision object.
    PrefabsManager::Instance()->scanPfb = LoadTemplateFromString(R"({"name": "Scan"})", "Scan.json");
    BuildArena({{"Player", {0, 0, -8}}, {"Seeker", {7, 0, 7}}, {"A", {-7, 0, 7}}});
    Prepare();
    AIContrller* seeker = Ai(0);
    engine::GameObject* scan = seeker->ScanObj();
    ASSERT_NE(scan, nullptr);
    EXPECT_EQ(Ai(1)->ScanObj(), nullptr) << "hiders have none";
    EXPECT_FALSE(scan->activeSelf());
    EXPECT_EQ(scan->transform()->localPosition(), engine::Vector3(0, 0.1f, 0));
    EventUtil::SendMessage(GameEventType::StartGame);
    EXPECT_TRUE(scan->activeSelf());
    // The height is taken as a reference before entering, so the check measures the change of 0.5
    // and does not depend on where the arena lies.
    const float y = scan->transform()->position().y;
    seeker->EnterWaterPool(true);
    EXPECT_NEAR(scan->transform()->position().y, y + 0.5f, 1e-4f);
    // Leaving must undo exactly what entering added, or repeated swims would lift the object a
    // little more each time.
    seeker->EnterWaterPool(false);
    EXPECT_NEAR(scan->transform()->position().y, y, 1e-4f);
    End();
    EXPECT_FALSE(scan->activeSelf());
}

TEST_F(RoleControllerTest, BossSinksByOneInWater) {
    // The level type is set before the build because the arena creates its boss from it.
    gm->LevelType = LevelType::Boss;
    BuildArena({{"Player", {0, 0, -8}}, {"Seeker", {7, 0, 7}}});
    AIContrller* boss = level->bossCtrl.get();
    ASSERT_NE(boss, nullptr);
    // The local position is compared, so only the shift of the body within its character counts,
    // not movement of the character itself.
    const float y = boss->BodyTrans()->localPosition().y;
    boss->EnterWaterPool(true);
    EXPECT_NEAR(boss->BodyTrans()->localPosition().y, y - 1, 1e-5f);
    boss->EnterWaterPool(false);
    EXPECT_NEAR(boss->BodyTrans()->localPosition().y, y, 1e-5f);
}

// Exposes the protected layer switch on an object of the test's making.
class LayerProbe : public RoleController {
public:
    using RoleController::ChangeLayer;
};

TEST_F(RoleControllerTest, ChangeLayerSkipsCagesGuideArrowsAndParticleChildren) {
    engine::GameObject* go = engine::GameObject::Create("Probe");
    // Children are attached with their local placement kept and start on layer 0, so any other
    // value afterwards comes from the switch.
    auto child = [&](const std::string& name, engine::Transform* parent) {
        engine::GameObject* c = engine::GameObject::Create(name);
        c->transform()->SetParent(parent, false);
        return c;
    };
    engine::GameObject* body = child("Body", go->transform());
    engine::GameObject* arm = child("Arm", body->transform());
    engine::GameObject* cage = child("Cage", go->transform());
    // The bar has no special name. It keeps its layer only if the whole branch below a cage is
    // left out, not just the cage object.
    engine::GameObject* bar = child("Bar", cage->transform());
    engine::GameObject* arrow = child("GuideArrow", go->transform());
    engine::GameObject* dust = child("Dust", go->transform());
    dust->AddComponent<engine::ParticleSystem>();
    LayerProbe* probe = go->AddComponent<LayerProbe>();
    // The arm lies two levels down, so the switch has to descend through the hierarchy and not
    // only visit direct children.
    probe->ChangeLayer(Layer::AI);
    EXPECT_EQ(go->layer(), Layer::AI);
    EXPECT_EQ(body->layer(), Layer::AI);
    EXPECT_EQ(arm->layer(), Layer::AI);
    for (engine::GameObject* kept : {cage, bar, arrow, dust}) EXPECT_EQ(kept->layer(), 0) << kept->name;

    // The player's character is on its own layer, its dust keeps the template's.
    EXPECT_EQ(player->gameObject()->layer(), Layer::Player);
    EXPECT_EQ(player->transform()->Find("Body")->gameObject()->layer(), Layer::Player);
    EXPECT_EQ(player->transform()->Find("Dust")->gameObject()->layer(), 0);
}

TEST_F(RoleControllerTest, HidingPlaceLiesBehindAnInnerWallOrIsNone) {
    StepSeconds(1.1f);  // the level built at start-up lingers for a second, walls and all
    const engine::Vector3 scan = At({0, 1, 0});
    int found = 0;
    // One call may find no place, which is a valid answer, so the query is repeated and empty
    // results are skipped.
    for (int i = 0; i < 20; ++i) {
        engine::Vector3 p = RoleController::GetFieldOfViewWallBackPostion(scan);
        if (p == engine::Vector3::zero()) continue;
        ++found;
        engine::Vector3 toScan = scan - p;
        // The ray runs from the place back to the scan point and tests inner walls alone. A hit
        // means a wall stands between them, which is what makes it a hiding place.
        EXPECT_TRUE(engine::Physics::Raycast(p, toScan, toScan.magnitude(), 1u << Layer::InWall))
            << "seen from the scan point";
        EXPECT_NEAR(p.y, origin.y, 0.6f) << "a walkable node on the floor";
    }
    // Without this the loop would pass even if the query returned nothing each time.
    EXPECT_GT(found, 0);

    // Switching the group off takes its colliders out of physics, so the rays have no inner wall
    // to hit and the answer must be none.
    level->transform()->Find("WallObjs")->gameObject()->SetActive(false);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(RoleController::GetFieldOfViewWallBackPostion(scan), engine::Vector3::zero()) << "no inner wall";
}

TEST_F(RoleControllerTest, HidingPlaceComesFromTheFarthestInnerWallAlongTheRay) {
    // Three square rings of inner wall around the scan point, at 3, 7 and 12 units: every ray crosses all three,
    // and a place mirrored behind the farthest one lies beyond 12.
    std::string walls;
    for (float d : {3.0f, 7.0f, 12.0f})
        for (int side = 0; side < 4; ++side) {
            // Sides 0 and 1 run along x at z = +d and -d; sides 2 and 3 run along z at x = +d and
            // -d.
            const bool alongX = side < 2;
            const float sign = side % 2 == 0 ? 1.0f : -1.0f;
            const engine::Vector3 pos =
                alongX ? engine::Vector3(0, 1.5f, sign * d) : engine::Vector3(sign * d, 1.5f, 0);
            // The length of 2d + 1 makes the corners overlap. For d = 3 a side spans -3.5 to 3.5
            // and crosses its neighbours at 2.75 to 3.25, so no ray slips out at a corner.
            const engine::Vector3 scale =
                alongX ? engine::Vector3(2 * d + 1, 3, 0.5f) : engine::Vector3(0.5f, 3, 2 * d + 1);
            // The comma goes in front of each wall but the first, which keeps the list valid JSON.
            walls += std::string(walls.empty() ? "" : ",") + R"({"name": "W", "layer": 11, "position": )" + Vec(pos) +
                     R"(, "scale": )" + Vec(scale) + R"(, "components": [{"type": "BoxCollider"}]})";
        }
    // The masks are sums of layer bits: 6144 is 2^11 + 2^12 and covers the ring walls on layer 11,
    // and 131072 is 2^17, the floor's layer 17. The floor and the graph are both 40 wide, which
    // leaves walkable nodes beyond the last ring.
    const std::string json =
        R"({"name": "Rings", "components": [{"type": "LevelController"}], "children": [
        {"name": "FloorObjs", "children": [{"name": "Floor", "layer": 17, "position": [0, -0.1, 0], "scale": [40, 0.2, 40],
           "components": [{"type": "BoxCollider"}]}]},
        {"name": "WallObjs", "children": [)" +
        walls + R"(]},)" + People({RoleAt("Player", {0, 0, 1})}) +
        R"(, {"name": "A*", "components": [{"type": "Pathfinder", "graphs": [{"width": 40, "depth": 40,
           "nodeSize": 1, "obstacleMask": 6144, "groundMask": 131072}]}]}]})";
    LevelController* rings = Build("Rings", json, Cfg(4, 2));
    ASSERT_NE(rings, nullptr);
    StepSeconds(1.1f);  // graph scanned, the other levels gone
    const engine::Vector3 scan = rings->transform()->position() + engine::Vector3(0, 1, 0);
    int found = 0;
    for (int i = 0; i < 10; ++i) {
        const engine::Vector3 p = RoleController::GetFieldOfViewWallBackPostion(scan);
        if (p == engine::Vector3::zero()) continue;
        ++found;
        // Stopping at the first or second wall would give places between the rings, short of 12.
        // Height is left out because the scan point sits one unit up and would lengthen the
        // distance.
        EXPECT_GT(engine::Vector3::Distance(Flat(p), Flat(scan)), 12.0f) << "behind the 12-unit ring";
    }
    EXPECT_GT(found, 0);
}

}  // namespace
}  // namespace Tamblewick::test
