// Level items: who can take what and who is credited, teleports, water spots and pools, cages.
#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "game/characters/CharacterFixture.h"
#include "game/characters/FootPrint.h"

namespace Tamblewick::test {
namespace {

class ItemObjTest : public CharacterFixture {
protected:
    // Items outside the groups level construction thins out, so every one of them is in play.
    static std::string Items(const std::vector<std::string>& items) { return Group("TestItems", items); }
    // The index counts the children present at the time of the call, so it can shift once an
    // earlier item is removed. An index past the end gives null, but the TestItems group itself
    // must exist.
    ItemObj* Item(int i) const {
        engine::Transform* g = level->transform()->Find("TestItems");
        engine::Transform* t = i < g->childCount() ? g->GetChild(i) : nullptr;
        return t ? t->gameObject()->GetComponent<ItemObj>() : nullptr;
    }
    // Puts the character on the item and lets physics see the touch.
    void Touch(RoleController* who, const engine::Vector3& where) {
        Place(who, where);
        StepFixed(3);
    }
    // Takes a position local to the level and converts it with At, while Touch expects a world
    // position. The fixed steps let physics notice that the contact has ended.
    void Away(RoleController* who, const engine::Vector3& local) {
        Place(who, At(local));
        StepFixed(3);
    }
    int Gold() const { return level->LevelDataResultEntity()->CollectNum; }
    // Holds the item types taken for the player as numbers, in the order they were taken.
    const std::vector<int>& Taken() const { return level->LevelDataResultEntity()->CurLevetItem; }
};

TEST_F(ItemObjTest, GoldGoesWithAnyTouchButOnlyThePlayerIsCreditedAndOnlyHidersAreHeard) {
    struct Case {
        const char* what;
        bool playerSeeks;
        int who;  // -1 the player, else an AI index
        bool credited, heard;
    };
    const Case cases[] = {
        {"an AI seeker", false, 0, false, false},
        {"the hiding player", false, -1, true, true},
        {"an AI hider", false, 1, false, true},
        {"the seeking player", true, -1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The items are used up by each case, so the arena is built afresh every time.
        BuildArena({{"Player", {-8, 0, -8}}, {"Seeker", {8, 0, 8}}, {"A", {-8, 0, 8}}},
                   Items({ItemAt("Gold", {0, 0, -6}), ItemAt("GoldBrick", {0, 0, 6})}));
        Play(c.playerSeeks, 1);
        bus.items.clear();
        RoleController* who = c.who < 0 ? static_cast<RoleController*>(player) : Ai(c.who);
        ASSERT_TRUE(who && Item(0) && Item(1));
        // A Ref turns false once its object is destroyed, which lets the test ask about the items
        // after they are gone. Both are fetched before the first touch, while the indices still
        // fit.
        engine::Ref<engine::GameObject> coin = Item(0)->gameObject(), brick = Item(1)->gameObject();
        Touch(who, coin->transform()->position());
        Away(who, {-8, 0, 0});
        Touch(who, brick->transform()->position());
        EXPECT_FALSE(coin) << "removed";
        EXPECT_FALSE(brick) << "removed";
        // The credit is the sum of the two configured values, not a count of pieces. An AI that
        // takes the gold removes it but leaves the player's total at 0.
        EXPECT_EQ(Gold(), c.credited ? dm->GoldCoin + dm->GoldBrick : 0);
        // Each piece sends its own message, so a hider that takes both is heard twice, while a
        // seeker that takes them stays silent.
        EXPECT_EQ(bus.Count(ItemEventType::Gold), c.heard ? 2 : 0);
        EXPECT_EQ(Taken(), c.credited ? std::vector<int>({1, 2}) : std::vector<int>{});
    }
}

TEST_F(ItemObjTest, KeysAndPowerUpsAreThePlayersAlone) {
    BuildArena({{"Player", {-8, 0, -8}}, {"A", {8, 0, 8}}},
               Items({ItemAt("Key", {-6, 0, 0}), ItemAt("Accelerate", {-2, 0, 0}), ItemAt("Through", {-6, 0, 5}),
                      ItemAt("Invisible", {-2, 0, 5})}));
    Play(true, 1);  // the AI hides
    AIContrller* ai = Ai(0);
    std::vector<engine::Ref<engine::GameObject>> items;
    // All four are captured before any is taken, since the index of an item can change when one
    // before it goes.
    for (int i = 0; i < 4; ++i) items.emplace_back(Item(i)->gameObject());
    // The AI goes first. If the player went first, nothing would be left to show that the AI can't
    // take them.
    for (auto& item : items) {
        Touch(ai, item->transform()->position());
        Away(ai, {8, 0, 8});
    }
    for (auto& item : items) EXPECT_TRUE(item) << "an AI leaves it in place";
    EXPECT_TRUE(Taken().empty());

    for (auto& item : items) {
        Touch(player, item->transform()->position());
        Away(player, {-8, 0, -8});
    }
    for (auto& item : items) EXPECT_FALSE(item);
    EXPECT_EQ(level->LevelDataResultEntity()->Key, 1);
    EXPECT_GT(player->AccRemainingTime(), 0);
    EXPECT_GT(player->ThroughTime(), 0);
    EXPECT_GT(player->InvisibleTime(), 0);
    // The numbers follow the order of the touches: key, speed-up, through and invisible.
    EXPECT_EQ(Taken(), std::vector<int>({5, 6, 7, 8}));
}

TEST_F(ItemObjTest, TeleportSendsOnlyTravellersThatDidNotJustArrive) {
    // The two teleports are linked by being children of one object, so each sends to its sibling.
    const std::string pair = R"({"name": "Pair", "children": [)" + ItemAt("Teleport", {-6, 0, 6}) + "," +
                             ItemAt("Teleport", {6, 0, -6}) + "]}";
    BuildArena({{"Player", {-8, 0, -8}}, {"A", {8, 0, 8}}}, Group("TeleportPairs", {pair}));
    StepSeconds(0.4f);  // the camera has turned to the level; from Prepare on it follows the player
    Prepare();
    const engine::Vector3 a = At({-6, 0, 6}), b = At({6, 0, -6});
    auto near = [&](const engine::Vector3& p) {
        return engine::Vector3::Distance(player->transform()->position(), p) < 0.5f;
    };
    StepSeconds(0.5f);
    Touch(player, a);
    EXPECT_TRUE(near(b)) << "sent from A to B";
    // The camera should sit at the player plus its current view offset. After only three fixed
    // steps a camera that glided over the distance would still lag behind.
    EXPECT_LT(engine::Vector3::Distance(cam->transform()->position(),
                                        player->transform()->position() + cam->curViewInfo().position),
              0.2f)
        << "the camera jumps with the player";
    // The player now rests inside B, which would bounce it straight back if arriving counted as
    // entering.
    StepFixed(20);
    EXPECT_TRUE(near(b)) << "staying on B does not send it back";
    // Leaving B is what makes it ready to send again, so the next touch counts as a real entry.
    Away(player, {0, 0, -8});
    Touch(player, b);
    EXPECT_TRUE(near(a)) << "entering B again sends it to A";
}

TEST_F(ItemObjTest, WaterSpotGivesOnePrintingEmitterInItsColour) {
    BuildArena({{"Player", {-8, 0, -8}}, {"A", {8, 0, 8}}},
               Items({ItemAt("WaterSpot", {-5, 0, 0}), ItemAt("WaterSpot", {5, 0, 0})}));
    Prepare();
    ItemObj* first = Item(0);
    // Collects just the emitters that are still printing, because a fading one can remain under
    // the player beside its successor.
    auto printing = [&] {
        std::vector<FootPrint*> out;
        for (FootPrint* f : player->gameObject()->GetComponentsInChildren<FootPrint>())
            if (f->IsPrinting()) out.push_back(f);
        return out;
    };
    Touch(player, first->transform()->position());
    ASSERT_EQ(printing().size(), 1u);
    FootPrint* print = printing()[0];
    // The tolerance covers the three fixed steps of Touch, which use up 0.06 s.
    EXPECT_NEAR(print->RemainingTime(), dm->FootPrintTime + 3.0f, 0.1f) << "printing time plus the fade";
    Away(player, {0, 0, -8});
    Touch(player, Item(1)->transform()->position());
    ASSERT_EQ(printing().size(), 1u);
    EXPECT_NE(printing()[0], print) << "a new emitter for the second spot";
    // The old emitter can still be read here because only a few fixed steps have passed, far less
    // than its 3 s fade.
    EXPECT_FALSE(print->IsPrinting()) << "the old one fades";
}

TEST_F(ItemObjTest, WaterPoolSwitchesSwimmingOnTheWayInAndOut) {
    BuildArena(
        {{"Player", {-8, 0, -8}}, {"A", {8, 0, 8}}},
        Items({R"({"template": "Tamblewick/Prefabs/Item/WaterPool", "position": [0, 0, 0], "scale": [6, 2, 6]})"}));
    Prepare();
    Touch(player, At({0, 0, 0}));
    EXPECT_TRUE(player->IsInWater());
    Away(player, {-8, 0, -8});
    EXPECT_FALSE(player->IsInWater());
}

TEST_F(ItemObjTest, CageFreesItsPrisonerOnlyAfterTheCoolDownAndNeverWhileThePlayerSeeks) {
    BuildArena({{"Player", {-8, 0, -8}}, {"Seeker", {8, 0, 8}}, {"A", {0, 0, 0}}, {"B", {-8, 0, 8}}});
    Play();
    // Index 0 is the child named Seeker, so index 1 is A and index 2 is B.
    AIContrller* prisoner = Ai(1);
    ASSERT_TRUE(prisoner->GetCaught());
    // The offset of 1.1 to the side puts the rescuer against the cage instead of inside the
    // prisoner.
    const engine::Vector3 cage = prisoner->transform()->position() + engine::Vector3(1.1f, 0, 0);
    Touch(player, cage);
    EXPECT_EQ(prisoner->RolePlayState(), RolePlayState::Caught) << "within the rescue cool-down";
    // The player backs off before the wait, so the second try starts as a new touch after the
    // cool-down.
    Away(player, {-8, 0, -8});
    StepSeconds(dm->RescuedCoolTime);
    Touch(player, prisoner->transform()->position() + engine::Vector3(1.1f, 0, 0));
    EXPECT_EQ(prisoner->RolePlayState(), RolePlayState::Normal);
    EXPECT_EQ(bus.rescued, 1);
    EXPECT_EQ(level->LevelDataResultEntity()->RescuedNum, 1) << "the player's rescue is credited";
    // The state changes at once, but the cage object needs a frame to disappear.
    StepFrames(1);
    EXPECT_EQ(CagesOn(prisoner), 0);

    // A caught hider pushed into a cage frees nobody.
    Away(player, {-8, 0, -8});
    AIContrller* caughtRescuer = Ai(2);
    // A freed hider can't be caught again right away, so this wait has to come before the next
    // GetCaught.
    StepSeconds(dm->CaughtCoolTime);
    ASSERT_TRUE(prisoner->GetCaught());
    ASSERT_TRUE(caughtRescuer->GetCaught());
    // The rescue cool-down is over by a margin, so it can't be the reason why the next touch frees
    // nobody.
    StepSeconds(dm->RescuedCoolTime + 0.1f);
    Touch(caughtRescuer, prisoner->transform()->position() + engine::Vector3(1.1f, 0, 0));
    EXPECT_EQ(prisoner->RolePlayState(), RolePlayState::Caught);
    EXPECT_EQ(bus.rescued, 1);

    BuildArena({{"Player", {-8, 0, -8}}, {"A", {0, 0, 0}}, {"B", {-8, 0, 8}}});
    Play(true, 1);
    ASSERT_TRUE(Ai(0)->GetCaught());
    StepSeconds(dm->RescuedCoolTime + 0.1f);
    // The rescuer is a free hider and the cool-down has passed, which leaves the player's role as
    // the one thing that prevents the rescue.
    Touch(Ai(1), Ai(0)->transform()->position() + engine::Vector3(1.1f, 0, 0));
    EXPECT_EQ(Ai(0)->RolePlayState(), RolePlayState::Caught) << "no rescues while the player seeks";
}

TEST_F(ItemObjTest, SecondChanceRemovesOnlyThePlayersCage) {
    BuildArena({{"Player", {-8, 0, -8}}, {"Seeker", {8, 0, 8}}, {"A", {0, 0, 0}}, {"B", {-8, 0, 8}}});
    Play();
    ASSERT_TRUE(Ai(1)->GetCaught());
    ASSERT_TRUE(player->GetCaught());
    // StartGame arrives here while the player sits caught in a running level, which is how a
    // second chance begins. The frame after it lets the player's cage go.
    EventUtil::SendMessage(GameEventType::StartGame);
    StepFrames(1);
    EXPECT_EQ(CagesOn(player), 0);
    EXPECT_EQ(CagesOn(Ai(1)), 1);
    EXPECT_EQ(Ai(1)->RolePlayState(), RolePlayState::Caught) << "a new start frees no AI";
}

}  // namespace
}  // namespace Tamblewick::test
