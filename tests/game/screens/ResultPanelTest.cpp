// The end screens of the shipped game scene for each outcome, the second chances and the skin bar.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/characters/PlayerContrller.h"
#include "game/core/EventUtil.h"
#include "game/core/LevelDataResultEntity.h"
#include "game/flow/MainPanel.h"
#include "game/flow/ShippedGameFixture.h"
#include "game/match/GamePanel.h"
#include "game/screens/LosePanel.h"
#include "game/screens/ResultPanel.h"
#include "game/screens/SkinAwardPanel.h"
#include "game/screens/TurntabelPanel.h"
#include "game/screens/WinPanel.h"

namespace Tamblewick::test {
namespace {

// As many names as the largest total used. Seeker indexes this array directly, so its total must
// not exceed nine.
const char* const kNames[] = {"Ann", "Bo", "Cy", "Di", "Ed", "Fay", "Gus", "Hal", "Ivy"};

// Works on the shipped scene's own panels. The raw pointers are shortcuts to objects the scene
// owns.
class ResultPanelTest : public ShippedGameFixture {
protected:
    void SetUp() override {
        ShippedGameFixture::SetUp();
        // The panels are looked up only after the game has started, since they come from the
        // loaded scene.
        StartGame();
        result = ui->resultPanel.get();
        win = result->winPanel.get();
        lose = result->losePanel.get();
    }
    // Builds a seeker's result with the caught names first: a total of 5 with 3 caught puts Ann,
    // Bo and Cy in one queue, Di and Ed in the other. Three catches count as a win unless the test
    // sets IsWin itself.
    static LevelDataResultEntity Seeker(int total, int caught) {
        LevelDataResultEntity r;
        r.IsSeeker = true;
        r.TotalNum = total;
        r.CaughtNum = caught;
        r.IsWin = caught >= 3;
        for (int i = 0; i < total; ++i) (i < caught ? r.CaughtNames : r.UnCaughtNames).push(kNames[i]);
        return r;
    }
    // Lists the name entries in child order. Call it after a frame has passed since Show, as the
    // tests do when they expect the previous entries to be gone.
    std::vector<engine::GameObject*> Entries() const {
        std::vector<engine::GameObject*> out;
        for (engine::Transform* t : result->caughtGroup->children()) out.push_back(t->gameObject());
        return out;
    }

    ResultPanel* result = nullptr;
    WinPanel* win = nullptr;
    LosePanel* lose = nullptr;
};

// All cases reuse one result panel, so each also proves that Show hides what the case before it
// had opened.
TEST_F(ResultPanelTest, EachOutcomeShowsItsPanels) {
    struct Case {
        const char* what;
        LevelType type;
        bool isSeeker, isWin;
        bool wheel, info, winShown, loseShown, seekerShown;
    };
    const Case cases[] = {
        {"award level", LevelType::Award, false, true, true, false, false, false, false},
        {"hider wins", LevelType::Normal, false, true, false, true, true, false, false},
        {"hider caught", LevelType::Normal, false, false, false, true, false, true, false},
        {"seeker short", LevelType::Normal, true, false, false, true, false, true, true},
        {"seeker wins", LevelType::Boss, true, true, false, true, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The level type comes from the game manager, not from the result, so it must be set
        // before Show.
        gm->LevelType = c.type;
        LevelDataResultEntity r = c.isSeeker ? Seeker(4, c.isWin ? 4 : 1) : LevelDataResultEntity{};
        // Replaces the value Seeker worked out, so the table alone decides the outcome.
        r.IsWin = c.isWin;
        r.CollectNum = 40;
        result->Show(r);
        EXPECT_TRUE(Active(result));
        EXPECT_EQ(Active(result->TurntabelPanel.get()), c.wheel);
        EXPECT_EQ(Active(result->resultInfo.get()), c.info);
        EXPECT_EQ(Active(win), c.winShown);
        EXPECT_EQ(Active(lose), c.loseShown);
        EXPECT_EQ(Active(result->seekerPanel.get()), c.seekerShown);
        EXPECT_EQ(Active(ui->topPanel.get()), !c.wheel) << "the wheel hides the top bar";
        if (c.wheel) {
            // The wheel receives the collected amount, 40, as its gold.
            EXPECT_EQ(result->TurntabelPanel->GoldNum(), 40);
        }
        if (c.info) {
            EXPECT_TRUE(Active(result->PlayAgainBtnGO.get()));
            EXPECT_EQ(result->BG->color, c.isWin ? result->winColor : result->loseColor);
            // Read before any frame has run, while the panel still has its starting scale; the
            // check after the loop sees it reach 1.
            EXPECT_FLOAT_EQ(result->resultInfo->localScale().x, 0.8f) << "scaled in from 0.8";
        }
        if (c.loseShown) {
            EXPECT_EQ(Active(lose->seekerTitle.get()), c.isSeeker);
            EXPECT_EQ(Active(lose->peopleTitle.get()), !c.isSeeker);
        }
        StepFrames(1);
    }
    StepSeconds(2.1f);
    EXPECT_FLOAT_EQ(result->resultInfo->localScale().x, 1.0f);
}

// Compares screen rectangles after layout, once for a win and once for a loss, because the two
// show different neighbours around the same nine names.
TEST_F(ResultPanelTest, ASeekersNamesKeepClearOfTheTitlesTheSkinBarAndTheButtons) {
    // The strict comparisons let rectangles share an edge: one spanning x from 0 to 10 does not
    // overlap one that starts at 10.
    auto overlap = [](const engine::Rect& a, const engine::Rect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    };
    auto rectOf = [](engine::GameObject* go) {
        return static_cast<engine::RectTransform*>(go->transform())->screenRect();
    };
    // Nine hiders fill three rows; a win shows the skin bar below them, a loss the target above them.
    for (const bool isWin : {true, false}) {
        SCOPED_TRACE(isWin ? "win" : "loss");
        // Six caught and three missed, or one and eight: the total stays nine, so the grid is
        // equally full both times.
        LevelDataResultEntity r = Seeker(9, isWin ? 6 : 1);
        r.IsWin = isWin;
        result->Show(r);
        // Gives the layout time to place the new entries before their rectangles are read.
        StepFrames(2);
        // Collects hidden objects too. The loops below test Active, so one list serves both
        // outcomes.
        std::vector<engine::GameObject*> others = {
            result->PlayAgainBtnGO.get(), result->seekerAdBtn.get(), result->nextLevelBtn->gameObject(),
            lose->skipBtn->gameObject(),  lose->seekerTitle.get(),   win->SkinProgressObj.get(),
            win->doubleBtn.get()};
        // The label and the titles are found by name, and one that is absent is simply not
        // compared.
        if (engine::Transform* label = win->SkinProgressObj->transform()->Find("Label"))
            others.push_back(label->gameObject());
        for (engine::Transform* panel : {win->transform(), lose->transform()})
            if (engine::Transform* t = panel->Find("Title")) others.push_back(t->gameObject());
        EXPECT_EQ(Active(win->SkinProgressObj.get()), isWin);
        const std::vector<engine::GameObject*> entries = Entries();
        ASSERT_EQ(entries.size(), 9u);
        for (engine::GameObject* e : entries)
            for (engine::GameObject* o : others)
                if (Active(o)) EXPECT_FALSE(overlap(rectOf(e), rectOf(o))) << e->name << " over " << o->name;
        // Nor do the buttons, the bar and the titles cover one another.
        for (size_t i = 0; i < others.size(); ++i)
            for (size_t j = i + 1; j < others.size(); ++j)
                if (Active(others[i]) && Active(others[j]))
                    EXPECT_FALSE(overlap(rectOf(others[i]), rectOf(others[j])))
                        << others[i]->name << " over " << others[j]->name;
    }
}

TEST_F(ResultPanelTest, ASeekerSeesCaughtAndMissedNamesAndTheOfferOnlyWhenSomeWereMissed) {
    LevelDataResultEntity r = Seeker(5, 3);
    r.IsWin = false;
    result->Show(r);
    StepFrames(1);
    std::vector<engine::GameObject*> entries = Entries();
    ASSERT_EQ(entries.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        engine::GameObject* e = entries[static_cast<size_t>(i)];
        EXPECT_EQ(e->GetComponentInChildren<engine::Text>(true)->text, kNames[i]);
        // Entries 0 to 2 are the caught names and must not carry caughtSprite; 3 and 4, the missed
        // ones, must.
        EXPECT_EQ(e->GetComponentInChildren<engine::Image>(true)->sprite == result->caughtSprite, i >= 3);
    }
    // Show empties the queues of the result it is given, so a second Show needs freshly filled
    // ones.
    EXPECT_TRUE(r.CaughtNames.empty() && r.UnCaughtNames.empty()) << "the screen takes the names";
    EXPECT_TRUE(Active(result->seekerAdBtn.get()));
    EXPECT_EQ(lose->seekerTitle->GetComponentInChildren<engine::Text>(true)->text, "找到最小数量： 3");

    LevelDataResultEntity all = Seeker(4, 4);
    // Four entries instead of nine prove that the list is replaced, not extended. With nobody
    // missed, the offer goes away.
    result->Show(all);
    StepFrames(1);
    EXPECT_EQ(Entries().size(), 4u) << "the old entries are gone";
    EXPECT_FALSE(Active(result->seekerAdBtn.get()));
}

// The amount is the rescue gold plus the collected gold, 20 + 15 = 35, and the button disappears
// once it is granted.
TEST_F(ResultPanelTest, DoubleGoldGrantsTheHidersEarningsOnceAndKeepsTheAmount) {
    LevelDataResultEntity r;
    r.IsWin = true;
    r.RescuedNum = 2;
    r.RescuedGold = 20;
    r.CollectNum = 15;
    result->Show(r);
    EXPECT_EQ(win->rescuedNumLab->text, "2");
    EXPECT_EQ(win->doubleLab->text, "35");
    ASSERT_TRUE(Active(win->doubleBtn.get()));
    // Read after Show, so the difference below covers only what the button adds.
    const int gold = dm->PlayerData.Gold;
    win->DoubleGoldBtn();
    EXPECT_EQ(dm->PlayerData.Gold, gold + 35);
    EXPECT_FALSE(Active(win->doubleBtn.get()));
    // A seeker's win shows the button again with the amount kept from the hider's win, but the layout keeps it
    // with the hider's details, out of a seeker's reach.
    LevelDataResultEntity s = Seeker(4, 4);
    result->Show(s);
    EXPECT_FALSE(Active(win->peoplePanel.get()));
    // The button's own flag is on, yet it stays out of sight because the panel around it is off.
    // The two checks need both kinds of query.
    EXPECT_TRUE(win->doubleBtn->activeSelf());
    EXPECT_FALSE(Active(win->doubleBtn.get()));
    EXPECT_EQ(win->DoubleGold(), 35);
}

// Ends a running match at a chosen clock value, takes the second chance and checks that the same
// match goes on.
TEST_F(ResultPanelTest, SecondChancesResumeTheMatchWithItsClock) {
    GamePanel* clock = ui->gamePanel.get();
    struct Case {
        const char* what;
        bool isSeeker;
        float leftAtEnd, resumed;
    };
    const Case cases[] = {{"hider caught, continues invisible", false, 22.0f, 22.0f},
                          {"seeker short of catches, walks through walls", true, 0.0f, 20.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EventUtil::SendMessage(GameEventType::InitLevel);
        // A fresh level needs some frames before its path grid is ready. The limit of 300 keeps a
        // failed build from hanging the test.
        for (int i = 0; i < 300 && !Level()->aStarReady(); ++i) StepFrames(1);
        ui->mainPanel->PrepareStartGame(c.isSeeker);
        // Lets the start sequence pass; the check that follows makes sure the clock is really
        // showing.
        StepSeconds(3.2f);
        ASSERT_TRUE(Active(clock));
        // Set before the end message, so the time left when the match stops is known.
        clock->levelTime = c.leftAtEnd;
        EventUtil::SendMessage(GameEventType::EndGame);
        ASSERT_TRUE(Active(result));
        if (c.isSeeker) result->StartThoughGameBtn();
        else lose->StartHideGameBtn();
        EXPECT_FALSE(Active(result)) << "play resumes";
        EXPECT_TRUE(Active(clock));
        // The hider goes on with the 22 s that were left, while the seeker, who ran out at 0, gets
        // 20 s.
        EXPECT_FLOAT_EQ(clock->levelTime, c.resumed);
        EXPECT_EQ(Level()->GameState(), LevelGameState::Playing);
        PlayerContrller* player = Level()->PlayerContrller();
        ASSERT_NE(player, nullptr);
        // The two second chances grant different powers, so each case reads the timer of its own.
        EXPECT_GT(c.isSeeker ? player->ThroughTime() : player->InvisibleTime(), 0) << "the power-up took effect";
        EXPECT_EQ(dm->PlayerData.AdItem, ItemType::None) << "used once";
    }
}

TEST_F(ResultPanelTest, TheSkinBarFillsAFifthPerLevelIndexAndGivesASkinEveryFifth) {
    SkinAwardPanel* award = ui->SkinAwardPanel.get();
    engine::Image* fill = win->SkinProgressImg.get();
    LevelDataResultEntity r;
    r.IsWin = true;
    struct Case {
        int level;
        bool bar;
        float from, to;
        bool skin;
    };
    const Case cases[] = {
        {4, true, 0.8f, 1.0f, true},   // step 5: the skin award opens
        {5, true, 0.0f, 0.2f, false},  // step 6
        {5, false, 0, 0, false},       // the same index again moves nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // Closes the award left open by an earlier case, so that the check on it speaks for this
        // case alone.
        award->Hide();
        dm->SetLevel(c.level);
        const int stepBefore = dm->PlayerData.LevelSkinStep;
        result->Show(r);
        EXPECT_EQ(Active(win->SkinProgressObj.get()), c.bar);
        if (!c.bar) {
            // Showing the same index twice must not earn progress twice.
            EXPECT_EQ(dm->PlayerData.LevelSkinStep, stepBefore);
            continue;
        }
        EXPECT_EQ(dm->PlayerData.LevelSkinStep, c.level + 1);
        EXPECT_TRUE(Active(ui->DisableMask.get())) << "touches wait for the bar";
        // Read before any frame, when the bar still stands at its starting value.
        EXPECT_NEAR(fill->fillAmount, c.from, 1e-4f);
        StepSeconds(0.5f);
        // Half a second covers half of the 0.2 growth. The wider tolerance allows for frame steps
        // that miss the exact midpoint.
        EXPECT_NEAR(fill->fillAmount, c.from + 0.1f, 0.01f);
        // Makes 1.1 s in all, enough for the bar to finish, lift the touch mask and open the award
        // if one is due.
        StepSeconds(0.6f);
        EXPECT_NEAR(fill->fillAmount, c.to, 1e-4f);
        EXPECT_FALSE(Active(ui->DisableMask.get()));
        EXPECT_EQ(Active(award), c.skin);
        if (c.skin) {
            EXPECT_GT(award->SkinId(), 4);
        }
    }
}

}  // namespace
}  // namespace Tamblewick::test
