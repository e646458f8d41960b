// The rules of a running match and its result: power-ups waiting for a start, the ending when every hider
// is caught, rescues, the queries of the computer characters, win and loss, and banking once per end.
#include <gtest/gtest.h>

#include "game/characters/CharacterFixture.h"

namespace Tamblewick::test {
namespace {

class MatchRulesTest : public CharacterFixture {
protected:
    void SetUp() override {
        CharacterFixture::SetUp();
        NoVision();  // catches are made by hand here
    }
    int CaughtCount() const {
        int n = 0;
        for (auto& h : level->peopleCtlers) n += h->RolePlayState() == RolePlayState::Caught;
        return n;
    }
};

TEST_F(MatchRulesTest, AWaitingPowerUpIsUsedAtTheNextPrepareOrStartOnce) {
    struct Case {
        const char* what;
        ItemType item;
        bool atPrepare;  // chosen on the menu (else granted for a second chance, before StartGame)
        std::function<bool()> on;
    };
    const std::vector<Case> cases = {
        {"speed-up from the menu", ItemType::Accelerate, true, [&] { return player->AccRemainingTime() > 0; }},
        {"invisibility from the menu", ItemType::Invisible, true, [&] { return player->InvisibleTime() > 0; }},
        {"walking through walls for a second chance", ItemType::Through, false,
         [&] { return player->ThroughTime() > 0; }},
        {"a type that is no power-up", ItemType::Gold, true, [] { return false; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BuildArena({{"Player", {-8, 0, -8}}, {"Seeker", {8, 0, 8}}});
        if (c.atPrepare) dm->SetAdItem(c.item);
        Prepare();
        EXPECT_EQ(c.on(), c.atPrepare && c.item != ItemType::Gold);
        EXPECT_EQ(dm->PlayerData.AdItem, ItemType::None);
        if (!c.atPrepare) dm->SetAdItem(c.item);
        const bool before = c.on();
        EventUtil::SendMessage(GameEventType::StartGame);
        EXPECT_EQ(c.on(), before || !c.atPrepare) << "applied at the start only when it waited for it";
        EXPECT_EQ(dm->PlayerData.AdItem, ItemType::None);
        End();
    }
}

TEST_F(MatchRulesTest, TheLastCatchEndsTheMatchOnceAndTheResultBanksOncePerEnd) {
    // The player hides; catching both computer hiders and then the player is one end.
    BuildArena({{"Player", {-8, 0, -8}}, {"Seeker", {8, 0, 8}}, {"A", {-8, 0, 8}}, {"B", {8, 0, -8}}});
    Play();
    ASSERT_EQ(level->peopleCtlers.size(), 3u);
    level->GetGold(30);
    level->GetKey(1);
    level->AddItemUse(ItemType::Key);
    for (int i = 1; i < 3; ++i) ASSERT_TRUE(level->peopleCtlers[i]->GetCaught());
    EXPECT_EQ(bus.endGame, 0);
    // The screen manager banks at the end (it asks for the result on EndGame).
    const int gold = dm->PlayerData.Gold, keys = dm->PlayerData.Key;
    ASSERT_TRUE(player->GetCaught());
    EXPECT_EQ(bus.endGame, 1) << "the last free hider was the player: one end";
    EXPECT_EQ(level->GameState(), LevelGameState::End);

    LevelDataResultEntity& r = level->GetResult();
    EXPECT_FALSE(r.IsWin);
    EXPECT_EQ(r.LoseCause, EnumLoseCause::GetCaught);
    EXPECT_EQ(r.CaughtNum, 3);
    EXPECT_TRUE(r.CaughtNames.empty() && r.UnCaughtNames.empty()) << "names only for a seeking player";
    EXPECT_EQ(dm->PlayerData.Gold, gold + 30);
    EXPECT_EQ(dm->PlayerData.Key, keys + 1);
    EXPECT_EQ(dm->GetLevelItemInfo(), std::vector<int>{static_cast<int>(ItemType::Key)});

    level->GetResult();  // a second ask for the same end
    EXPECT_EQ(dm->PlayerData.Gold, gold + 30) << "banked once";
    EXPECT_EQ(dm->GetLevelItemInfo().size(), 1u);

    // A second chance: free again; the next end banks only what came since, and is a win.
    EventUtil::SendMessage(GameEventType::StartGame);
    EXPECT_EQ(player->RolePlayState(), RolePlayState::Normal);
    level->GetGold(5);
    End();
    EXPECT_TRUE(level->GetResult().IsWin);
    EXPECT_EQ(dm->PlayerData.Gold, gold + 35);
    EXPECT_EQ(dm->PlayerData.Key, keys + 1);
}

TEST_F(MatchRulesTest, TheSeekerWinsWithTheFewestCatchesNeededAndNamesEveryHider) {
    dm->MinPeopleNum = 2;
    for (int catches : {1, 2}) {
        SCOPED_TRACE(catches);
        BuildArena({{"Player", {0, 0, 0}}, {"A", {-8, 0, 8}}, {"B", {8, 0, -8}}, {"C", {8, 0, 8}}});
        Play(true, 1);
        bus.endGame = 0;
        ASSERT_EQ(level->peopleCtlers.size(), 3u);
        for (int i = 0; i < catches; ++i) ASSERT_TRUE(level->peopleCtlers[i]->GetCaught());
        EXPECT_EQ(bus.endGame, 0);
        End();
        LevelDataResultEntity& r = level->GetResult();
        EXPECT_TRUE(r.IsSeeker);
        EXPECT_EQ(r.IsWin, catches >= 2);
        if (!r.IsWin) {
            EXPECT_EQ(r.LoseCause, EnumLoseCause::NoEnough);
        }
        EXPECT_EQ(r.CaughtNames.size(), static_cast<size_t>(catches));
        EXPECT_EQ(r.CaughtNames.size() + r.UnCaughtNames.size(), static_cast<size_t>(r.TotalNum));
        EXPECT_EQ(r.CaughtNames.front(), level->peopleCtlers[0]->RoleName()) << "in list order";
        EXPECT_EQ(r.CaughtGold, 0);
    }
    // Catching the last free hider ends the match, from the catch count.
    bus.endGame = 0;
    EventUtil::SendMessage(GameEventType::StartGame);
    for (auto& h : level->peopleCtlers)
        if (h->RolePlayState() != RolePlayState::Caught) h->GetCaught();
    EXPECT_EQ(bus.endGame, 1);
}

TEST_F(MatchRulesTest, OnlyThePlayersRescuesEarnButEveryRescueRefreshesTheMarkers) {
    BuildArena({{"Player", {-8, 0, -8}}, {"Seeker", {8, 0, 8}}, {"A", {-8, 0, 8}}, {"B", {8, 0, -8}}});
    Play();
    RoleController* a = level->peopleCtlers[1].get();
    ASSERT_TRUE(a->GetCaught());
    EXPECT_EQ(ui->caughtPeopleNum, 1);
    a->Rescued();
    EventUtil::SendMessage(GameEventType::RescuedEvent,
                           EventArg(static_cast<engine::Component*>(level->peopleCtlers[2].get())));
    EXPECT_EQ(ui->caughtPeopleNum, 0) << "refreshed after a rescue by a computer hider";
    EXPECT_EQ(level->LevelDataResultEntity()->RescuedNum, 0);
    EXPECT_EQ(level->LevelDataResultEntity()->RescuedGold, 0);
    EventUtil::SendMessage(GameEventType::RescuedEvent, EventArg(static_cast<engine::Component*>(player)));
    EXPECT_EQ(level->LevelDataResultEntity()->RescuedNum, 1);
    EXPECT_EQ(level->LevelDataResultEntity()->RescuedGold, dm->Salvation);
}

TEST_F(MatchRulesTest, TheFirstFreeHiderInListOrderIsFoundNotTheNearest) {
    BuildArena({{"Player", {-8, 0, -8}}, {"Seeker", {8, 0, 8}}, {"A", {-6, 0, -6}}, {"B", {0, 0, 0}}});
    Play();
    const engine::Vector3 centre = At({0, 0, 0});
    EXPECT_EQ(level->GetTargetRoundPeopleByDis(centre, 20), player->transform()) << "first in the list, not nearest";
    EXPECT_EQ(level->GetTargetRoundPeopleByDis(centre, 5), level->peopleCtlers[2]->transform());
    ASSERT_TRUE(level->peopleCtlers[2]->GetCaught());
    EXPECT_EQ(level->GetTargetRoundPeopleByDis(centre, 5), nullptr) << "caught hiders are not found";
}

TEST_F(MatchRulesTest, HidingPlacesComeFromTheSeekerElseAScanPointElseNone) {
    // The arena's first seeker stands left of the inner wall: the place is on the wall's far side.
    BuildArena({{"Player", {-8, 0, -8}}, {"Seeker", {0, 0, 0}}});
    Play();
    const engine::Vector3 q = level->GetFieldOfViewWall();
    ASSERT_NE(q, engine::Vector3::zero());
    EXPECT_GT(q.x - origin.x, 4.0f) << "behind the wall at x = 4";

    // No seekers (nothing handed out) and no scan points: nothing.
    const std::string noScan = [] {
        std::string s = LevelJson(People({RoleAt("Player", {-8, 0, -8}), RoleAt("A", {8, 0, 8})}));
        const std::string scan =
            R"({"name": "ScanPoints", "children": [{"name": "S0", "position": [5, 1, 0]}, {"name": "S1", "position": [0, 1, -6]}]})";
        s.replace(s.find(scan), scan.size(), R"({"name": "ScanPoints"})");
        return s;
    }();
    engine::DestroyImmediate(level->gameObject());
    level = Build("NoScan", noScan, Cfg(3, 2));
    ASSERT_NE(level, nullptr);
    StepFrames(2);
    ASSERT_TRUE(level->scanPoints().empty());
    ASSERT_TRUE(level->seekers.empty());
    EXPECT_EQ(level->GetFieldOfViewWall(), engine::Vector3::zero());
}

}  // namespace
}  // namespace Tamblewick::test
