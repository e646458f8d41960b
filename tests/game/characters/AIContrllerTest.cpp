// Computer characters: what a seeker hears and remembers, where it goes next, how characters follow a path
// (turning on the spot, re-planning when pushed off course), and hiders kept out of the seeking player's view.
#include <gtest/gtest.h>

#include "engine/nav/Path.h"
#include "engine/nav/PathRequester.h"
#include "game/characters/CharacterFixture.h"
#include "game/vision/FieldOfView.h"

namespace Tamblewick::test {
namespace {

// Every test starts inside a running match with one player and one computer seeker, and then
// drives the seeker directly. Hear puts an item event on the game bus at a chosen offset from it,
// and PathThrough makes a finished path to pass to OnPathComplete, so the corners come from the
// test and not from the graph.
class AIContrllerTest : public CharacterFixture {
protected:
    AIContrller* seeker = nullptr;

    // The player hiding, standing still in a far corner (no noise, out of look-around range); the seeker in
    // the opposite one.
    void SetUp() override {
        // The base builds the game first. NoVision must come before Fresh, because it only affects
        // seekers handed out after it.
        CharacterFixture::SetUp();
        NoVision();  // no catch ends these matches
        Fresh();
    }
    // Rebuilds the arena and starts the match again, which gives a seeker with an empty memory and
    // a new start freeze. The pointer is fetched anew because BuildArena destroys the previous
    // level.
    void Fresh() {
        BuildArena({{"Player", {-8, 0, -8}}, {"Seeker", {8, 0, 8}}});
        Play();
        seeker = Ai(0);
        ASSERT_EQ(seeker->RolePlayType(), RolePlayType::Seeker);
    }
    // The offset is taken from where the seeker stands now, so its length is the distance at which
    // the event is heard. For footprints the id names the trail.
    void Hear(ItemEventType type, int id, const engine::Vector3& offset) {
        EventUtil::SendMessage(GameEventType::ItemEvent,
                               EventArg(ItemEventStruct(id, type, seeker->transform()->position() + offset)));
    }
    // The path is marked Complete whatever the corners are, so an empty list stands for a path
    // that ends at once.
    static engine::Path PathThrough(std::vector<engine::Vector3> corners) {
        engine::Path p;
        p.status = engine::PathStatus::Complete;
        p.vectorPath = std::move(corners);
        return p;
    }
    // True from the moment a path is asked for until its answer is in.
    bool Requesting(AIContrller* ai) const { return !ai->GetComponent<engine::PathRequester>()->IsDone(); }
};

TEST_F(AIContrllerTest, HearingRangesAndWhatAnEventDoesToTheMemory) {
    const float sense = dm->AISeekerSenseDis, print = dm->FootPrintDis;
    // With equal ranges the footprint rows could not show that footprints have a range of their
    // own.
    ASSERT_NE(sense, print);
    struct Case {
        const char* what;
        std::vector<std::pair<ItemEventType, int>> before;  // heard first, at 1 unit
        ItemEventType type;
        int id;
        float distance;
        int remembered;       // memory size afterwards
        ItemEventType first;  // the current target afterwards
        RolePlayState state;
        bool freezes;  // a fresh WaitTime
    };
    using E = ItemEventType;
    using S = RolePlayState;
    // Each row lists what was heard before, then one more event. Size 1 afterwards means the
    // target was kept or replaced, and size 2 that the event was appended. For example, a
    // footprint heard with nothing in memory gives Warning and a freeze, but on top of a door it
    // takes over as target while the state stays Search.
    const std::vector<Case> cases = {
        {"dust at exactly the sense range is heard", {}, E::Dust, 1, sense, 1, E::Dust, S::Search, false},
        {"dust one unit beyond it is not", {}, E::Dust, 1, sense + 1, 0, E::None, S::Normal, false},
        {"a footprint within its own range", {}, E::FootPrint, 1, print, 1, E::FootPrint, S::Warning, true},
        {"a footprint beyond it", {}, E::FootPrint, 1, print + 1, 0, E::None, S::Normal, false},
        {"gold while investigating a door is ignored", {{E::Door, 1}}, E::Gold, 2, 1, 1, E::Door, S::Search, false},
        {"a footprint replaces a door without a freeze",
         {{E::Door, 1}},
         E::FootPrint,
         2,
         1,
         1,
         E::FootPrint,
         S::Search,
         false},
        {"a sighting replaces a door with a freeze", {{E::Door, 1}}, E::Warn, 2, 1, 1, E::Warn, S::Warning, true},
        {"the trail's own footprint is appended",
         {{E::FootPrint, 7}},
         E::FootPrint,
         7,
         1,
         2,
         E::FootPrint,
         S::Warning,
         false},
        {"another trail is ignored", {{E::FootPrint, 7}}, E::FootPrint, 8, 1, 1, E::FootPrint, S::Warning, false},
        {"a sighting does not break a trail", {{E::FootPrint, 7}}, E::Warn, 2, 1, 1, E::FootPrint, S::Warning, false},
        {"the none type is ignored", {}, E::None, 1, 1, 0, E::None, S::Normal, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Rows must not inherit memory, state or freeze from the row before.
        Fresh();
        for (auto [type, id] : c.before) Hear(type, id, {1, 0, 0});
        // Part of the start's freeze passes, so that a fresh one shows.
        StepSeconds(0.5f);
        // Read after the half second, so a wait that is merely running down can be told from one
        // set back to the full WaitTime.
        const float coolBefore = seeker->WaitCool();
        Hear(c.type, c.id, {c.distance, 0, 0});
        // An assert, because front() below must not be called on an empty memory.
        ASSERT_EQ(seeker->ItemEvents().size(), static_cast<size_t>(c.remembered));
        if (c.remembered) {
            EXPECT_EQ(seeker->ItemEvents().front().EventType, c.first);
        }
        EXPECT_EQ(seeker->RolePlayState(), c.state);
        if (c.freezes) {
            EXPECT_FLOAT_EQ(seeker->WaitCool(), dm->WaitTime);
        } else {
            // The wait may go on running down but must not have been raised.
            EXPECT_LE(seeker->WaitCool(), coolBefore);
        }
    }
}

TEST_F(AIContrllerTest, ATrailKeepsItsSevenNewestFootprintsAndNothingIsHeardOutsidePlay) {
    // The offsets run from 1.0 to 1.7, all with id 7. Keeping seven drops the one at 1.0, so the
    // front is then the one at 1.1.
    for (int i = 0; i < 8; ++i) Hear(ItemEventType::FootPrint, 7, {1.0f + 0.1f * static_cast<float>(i), 0, 0});
    ASSERT_EQ(seeker->ItemEvents().size(), 7u);
    EXPECT_FLOAT_EQ(seeker->ItemEvents().front().Position.x, seeker->transform()->position().x + 1.1f)
        << "the oldest went";

    End();
    // The size is taken after the end, so the check holds whatever ending the match does to the
    // memory.
    const size_t before = seeker->ItemEvents().size();
    Hear(ItemEventType::Dust, 3, {1, 0, 0});
    EXPECT_EQ(seeker->ItemEvents().size(), before) << "ended";
}

TEST_F(AIContrllerTest, AFinishedSearchGoesToTheNextEventThenBackToWandering) {
    // Two prints of one trail make a memory of two. Each finished path below takes one off: 2 to 1
    // while still searching, then 1 to 0 and back to Normal.
    Hear(ItemEventType::FootPrint, 7, {1, 0, 0});
    Hear(ItemEventType::FootPrint, 7, {2, 0, 0});
    StepSeconds(dm->WaitTime + 0.1f);  // the freeze of the first footprint
    // Paths that arrive empty end at once: each finished path takes the next remembered footprint.
    seeker->OnPathComplete(PathThrough({}));
    StepFixed(2);
    EXPECT_EQ(seeker->ItemEvents().size(), 1u);
    EXPECT_EQ(seeker->RolePlayState(), RolePlayState::Search) << "next footprint, without a freeze";
    seeker->OnPathComplete(PathThrough({}));
    StepFixed(2);
    EXPECT_TRUE(seeker->ItemEvents().empty());
    EXPECT_EQ(seeker->RolePlayState(), RolePlayState::Normal);
}

TEST_F(AIContrllerTest, ACornerTwentyDegreesOffOrMoreIsTurnedToOnTheSpot) {
    // The start's freeze has to pass first, or the seeker would stand still for that reason.
    StepSeconds(dm->WaitTime + 0.1f);
    struct Case {
        float degrees;
        bool walks;
    };
    // 19 and 25 lie on either side of the twenty degree limit, and 170 is a corner almost behind
    // the seeker.
    for (const Case& c : {Case{0, true}, Case{19, true}, Case{25, false}, Case{170, false}}) {
        SCOPED_TRACE(c.degrees);
        engine::Transform* t = seeker->transform();
        // The previous case turned the seeker, so it is set to face +z again, the direction from
        // which the angle is measured.
        t->SetRotation(engine::Quaternion::identity());
        const engine::Vector3 p = t->position();
        // Degrees to radians. At 25 degrees the corner lies about 2.54 to the side and 5.44 ahead,
        // 6 units away in all.
        const float r = c.degrees * 0.017453292f;
        const engine::Vector3 corner = p + engine::Vector3(std::sin(r), 0, std::cos(r)) * 6.0f;
        seeker->OnPathComplete(PathThrough({p, corner}));
        StepFixed(1);  // takes the start corner
        StepFixed(1);  // the start is within reach: takes the far corner and turns towards it
        ASSERT_EQ(seeker->NextPoint(), corner);
        // No velocity means it turns on the spot. The walk animation is expected in both cases.
        EXPECT_EQ(seeker->LastVelocity().magnitude() > 0, c.walks);
        EXPECT_EQ(seeker->CurrentAnimState(), AnimState::Walk);
    }
}

TEST_F(AIContrllerTest, PushedMoreThanThreeUnitsOffTheNextCornerReplans) {
    Hear(ItemEventType::Dust, 1, {-12, 0, 0});  // far enough to be still remembered below
    StepSeconds(dm->WaitTime + 0.3f);
    // No request may be pending here, otherwise the check after the push could mistake it for a
    // new one.
    ASSERT_FALSE(Requesting(seeker));
    ASSERT_EQ(seeker->ItemEvents().size(), 1u);
    // Exactly 3.0 must still keep the path, and 3.5 must drop it.
    for (float off : {3.0f, 3.5f}) {
        SCOPED_TRACE(off);
        const engine::Vector3 p = seeker->transform()->position();
        const engine::Vector3 corner = p + engine::Vector3(0, 0, 0.5f);
        // The second corner keeps the path from ending at the first one.
        const std::vector<engine::Vector3> mine{corner, corner + engine::Vector3(0, 0, 5)};
        seeker->OnPathComplete(PathThrough(mine));
        StepFixed(1);
        ASSERT_EQ(seeker->NextPoint(), corner);
        // The push is sideways from the corner itself, so the distance to the next corner is
        // exactly the tested value.
        Place(seeker, corner + engine::Vector3(off, 0, 0));
        StepFixed(1);
        // A new request, still under way or already answered with a path of its own.
        const bool replanned = Requesting(seeker) || seeker->PathCorners() != mine;
        EXPECT_EQ(replanned, off > 3.0f);
        StepSeconds(0.2f);
    }
}

TEST_F(AIContrllerTest, WhenThePlayerSeeksHidersAreOutOfItsViewUntilCaught) {
    // Replaces the arena from SetUp, so the seeker pointer set there is not used in this test.
    BuildArena({{"Player", {-8, 0, -8}}, {"A", {8, 0, 8}}, {"B", {-8, 0, 8}}});
    Play(true, 1);
    StepFixed(1);
    // The player is the one seeker, so the people left to check are the computer hiders A and B.
    for (auto& ref : level->peopleCtlers) {
        RoleController* h = ref.get();
        ASSERT_EQ(h->RoleBaseType(), RoleBaseType::AI);
        EXPECT_EQ(h->gameObject()->layer(), Layer::Hide);
    }
    RoleController* caught = level->peopleCtlers.front().get();
    // Being caught moves the hider to the AI layer, where the player can see it. Rescued takes it
    // back.
    ASSERT_TRUE(caught->GetCaught());
    EXPECT_EQ(caught->gameObject()->layer(), Layer::AI);
    caught->Rescued();
    EXPECT_EQ(caught->gameObject()->layer(), Layer::Hide) << "free again, hidden again";
}

TEST_F(AIContrllerTest, ComputerHidersRunToHidingPlacesFromTheCountDownOn) {
    BuildArena({{"Player", {-8, 0, -8}}, {"Seeker", {8, 0, 8}}, {"A", {-8, 0, 8}}});
    // Computer characters are indexed in template order without the player: 0 is Seeker and 1 is
    // A.
    AIContrller* hider = Ai(1);
    const engine::Vector3 start = hider->transform()->position();
    // StartGame is not sent, so any movement measured below happened in the Prepare phase.
    Prepare();
    StepSeconds(2.5f);
    EXPECT_GT(engine::Vector3::Distance(start, hider->transform()->position()), 2.0f);
    EXPECT_FLOAT_EQ(hider->resetHideTime, 2.0f);
}

}  // namespace
}  // namespace Tamblewick::test
