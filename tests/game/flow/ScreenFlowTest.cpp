// The screens of the shipped game scene: start-up, the menu, the count-down and hint, moving on between
// level types, the key chest, name labels and buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneSingleton.h"
#include "engine/input/Input.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/characters/PlayerContrller.h"
#include "game/core/AudioManager.h"
#include "game/core/CoreFixture.h"
#include "game/core/DataManager.h"
#include "game/core/EventUtil.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameStartup.h"
#include "game/flow/MainPanel.h"
#include "game/flow/ShippedGameFixture.h"
#include "game/flow/UIButton.h"
#include "game/flow/UIManager.h"
#include "game/match/GamePanel.h"
#include "game/match/LevelController.h"
#include "game/screens/BossPanel.h"
#include "game/screens/BoxAwardItem.h"
#include "game/screens/BoxAwardPanel.h"
#include "game/screens/ResultPanel.h"
#include "game/screens/SkinAwardPanel.h"
#include "game/screens/TipsPanel.h"
#include "game/screens/TopKeyPanel.h"
#include "game/screens/TurntabelPanel.h"
#include "game/services/AdManager.h"
#include "game/services/Main.h"

namespace Tamblewick::test {

using ScreenFlowTest = ShippedGameFixture;

// Every test here begins with StartGame, which waits for a ready level and then fills ui, gm, dm
// and tick, so none of those pointers may be used before it. This one checks the state it leaves:
// the menu, top bar and key panel are up, while the other panels, the hint and the mask are
// hidden.
TEST_F(ScreenFlowTest, StartUpShowsTheMenuOverTheFirstLevelWithTheAdFacadeFromTheFirstScene) {
    StartGame();
    EXPECT_TRUE(Active(ui->mainPanel.get()));
    EXPECT_TRUE(Active(ui->topPanel.get()));
    EXPECT_TRUE(Active(ui->keyPanel.get()));
    for (engine::Component* hidden :
         std::vector<engine::Component*>{ui->gamePanel.get(), ui->resultPanel.get(), ui->boxAwardPanel.get(),
                                         ui->bossPanel.get(), ui->roleListPanel.get(), ui->TipsPanel.get()}) {
        // Active() is false for a null pointer too, so without this check a panel missing from the
        // scene would pass as hidden.
        ASSERT_NE(hidden, nullptr);
        EXPECT_FALSE(Active(hidden)) << hidden->gameObject()->name;
    }
    EXPECT_FALSE(Active(ui->gudieObj.get()));
    EXPECT_FALSE(Active(ui->DisableMask.get()));
    engine::Text* level = ui->mainPanel->levelNameLab.get();
    ASSERT_NE(level, nullptr);
    // A fresh profile starts at index 0, and the label shows the index plus one.
    EXPECT_EQ(level->text, "关卡 1");
    EXPECT_TRUE(Active(level));
    // The ad facade and its test screen live on an object of the loading scene and outlive it.
    AdManager* ad = AdManager::Instance();
    ASSERT_NE(ad, nullptr);
    EXPECT_NE(ad->gameObject()->GetComponent<Main>(), nullptr);
    // The debug level chooser holds every level title, the first one shown.
    engine::Dropdown* list = ui->levelList.get();
    ASSERT_NE(list, nullptr);
    // The list is matched to the level configs by size and first entry; front() below needs the
    // sizes equal and the configs non-empty.
    ASSERT_EQ(list->options.size(), gm->levelCfgs().size());
    EXPECT_EQ(list->options.front(), gm->levelCfgs().front().Title);
    EXPECT_EQ(list->value, 0);
    EXPECT_FALSE(Active(ui->mainPanel->DebugPanelBtn.get())) << "IsDebug is off in the shipped scene";
    // The top bar's icons come from the atlas.
    engine::Transform* icon = ui->topPanel->transform()->Find("Gold/Icon");
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(icon->gameObject()->GetComponent<engine::Image>()->sprite, nullptr);
    EXPECT_EQ(icon->gameObject()->GetComponent<engine::Image>()->sprite->name, "coin");
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty error list.
    EXPECT_FALSE(log().HasError()) << log().Errors().front();
}

// Each case builds a level of one type, starts it, and compares both the numbers shown and the
// ticks played. The cases share one running game, so their order matters: the last one shows that
// nothing is carried over from the award level before it.
TEST_F(ScreenFlowTest, CountDownShowsThreeOnAnOrdinaryLevelAndFiveOnBossAndAwardLevels) {
    StartGame();
    struct Case {
        LevelType type;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {LevelType::Normal, {"3", "2", "1"}},
        {LevelType::Boss, {"5", "4", "3", "2", "1"}},
        {LevelType::Award, {"5", "4", "3"}},   // play starts after 3 s
        {LevelType::Normal, {"3", "2", "1"}},  // its 3 ticks although the award level's last number was 3
    };
    // Rounds long enough that the clock's last-ten-seconds ticks stay out of the count-down's.
    dm->LevelTime = dm->AwardLevelTime = 20;
    // CountDownTexts watches 6 s. On a normal level 3 s of that is play, so a 20 s round still has
    // about 17 s left, well above the last ten.
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // The type is set before InitLevel is sent, because the level built by that event depends
        // on it.
        gm->LevelType = c.type;
        EventUtil::SendMessage(GameEventType::InitLevel);
        // Building takes several frames. The loop gives up after 300, and it tests Level() first
        // because there may be no current level in between.
        for (int i = 0; i < 300 && !(Level() && Level()->aStarReady()); ++i) StepFrames(1);
        // Read before PrepareStartGame so that the tick of the first number is counted as well;
        // the total keeps growing from case to case, so only the difference counts.
        const int before = tick->playCount();
        if (c.type == LevelType::Normal) {
            ASSERT_TRUE(Active(ui->mainPanel.get()));
            ui->mainPanel->PrepareStartGame(false);
        } else {
            EXPECT_FALSE(Active(ui->mainPanel.get())) << "boss and award levels start by themselves";
        }
        EXPECT_EQ(CountDownTexts(6.0f), c.shown);
        EXPECT_EQ(tick->playCount() - before, static_cast<int>(c.shown.size())) << "one tick per number";
        EXPECT_TRUE(Active(ui->gamePanel.get()));
        // Ends the round so that the next case does not build its level over a running one.
        EventUtil::SendMessage(GameEventType::EndGame);
    }
}

// Covers both sides in one game: a hider may move during the count-down and needs the hint at
// once, a seeker gets it only when play starts. The hider half also checks the two ways the hint
// goes away, a push on the stick and the end of the level.
TEST_F(ScreenFlowTest, TheJoystickHintShowsForAHiderAtPrepareAndForASeekerAtStart) {
    StartGame();
    engine::GameObject* hint = ui->gudieObj.get();
    ASSERT_NE(hint, nullptr);
    // Hider: at Prepare; the first real push on the stick hides it.
    ui->mainPanel->PrepareStartGame(false);
    EXPECT_TRUE(Active(hint));
    StepFixed(3);
    EXPECT_TRUE(Active(hint));
    engine::RectTransform* ring = ui->variableJoystick->background.get();
    const engine::Vector2 at = ring->screenRect().center();
    // The press lands on the centre of the ring and gets a frame of its own, so the moves that
    // follow are drags measured from a neutral stick.
    engine::Input::SimulatePointer(3, at, true);
    StepFrames(1);
    // 3 % of the ring's width is a nudge that must read below 0.1 on the axis; the later drag goes
    // ten times as far, to 30 %, and passes that threshold.
    engine::Input::SimulatePointer(3, {at.x + ring->screenRect().width * 0.03f, at.y}, true);
    StepFixed(2);
    EXPECT_LT(ui->variableJoystick->Horizontal(), 0.1f);
    EXPECT_TRUE(Active(hint)) << "a push below 0.1 leaves it";
    engine::Input::SimulatePointer(3, {at.x + ring->screenRect().width * 0.3f, at.y}, true);
    StepFixed(2);
    EXPECT_FALSE(Active(hint));
    // Lifts the pointer so that no held stick reaches into the rest of the test.
    engine::Input::SimulatePointer(3, at, false);
    StepFrames(1);
    // The end of the level hides it.
    ui->gudieObj->SetActive(true);
    EventUtil::SendMessage(GameEventType::EndGame);
    EXPECT_FALSE(Active(hint));

    // Seeker: not at Prepare, at StartGame.
    EventUtil::SendMessage(GameEventType::InitLevel);
    for (int i = 0; i < 300 && !Level()->aStarReady(); ++i) StepFrames(1);
    ui->mainPanel->PrepareStartGame(true);
    ASSERT_TRUE(Level()->PlayerIsSeeker());
    EXPECT_FALSE(Active(hint));
    // The count-down takes 3 s; the extra 0.2 s makes sure that StartGame has been reached.
    StepSeconds(3.2f);
    EXPECT_TRUE(Active(hint));
}

// Walks the cycle of level types. With a boss every 5th level, index 4 is a boss level because 4 +
// 1 = 5. Leaving it gives an award level at index 5, and leaving that plays index 5 again as a
// normal level, so an award level never uses up an index.
TEST_F(ScreenFlowTest, MovingOnSwitchesLevelTypesAndAdvancesTheIndex) {
    StartGame();
    // The indices in the table are right only for this interval.
    ASSERT_EQ(dm->BossLevel, 5);
    struct Case {
        LevelType now;
        int level;
        int levelNext;
        LevelType typeNext;
        bool bossPanel;
    };
    const Case cases[] = {
        {LevelType::Normal, 3, 4, LevelType::Boss, true},  // index 4 is a boss level
        {LevelType::Normal, 1, 2, LevelType::Normal, false},
        {LevelType::Boss, 4, 5, LevelType::Award, false},
        {LevelType::Award, 5, 5, LevelType::Normal, false},  // the award level keeps the index
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        dm->SetLevel(c.level);
        gm->LevelType = c.now;
        // Kept only to compare addresses: NextLevel may replace the level, so it must not be
        // dereferenced afterwards.
        const LevelController* before = Level();
        ui->NextLevel();
        EXPECT_EQ(dm->PlayerData.Level, c.levelNext);
        EXPECT_EQ(gm->LevelType, c.typeNext);
        EXPECT_EQ(Active(ui->bossPanel.get()), c.bossPanel);
        // Both sides are bools: the old level must still be there exactly when the boss
        // announcement is showing.
        EXPECT_EQ(Level() == before, c.bossPanel) << "the next level is built unless the announcement waits";
        if (c.bossPanel) {
            ui->bossPanel->Hide();  // its button
            EXPECT_NE(Level(), before) << "closing the announcement builds the boss level";
            EXPECT_TRUE(Level()->IsBossLevel());
        }
        StepFrames(2);
    }
}

// On a normal level the chest stands between NextLevel and the building of the level. The index
// moves from 1 to 2, but the old level stays until the chest is closed.
TEST_F(ScreenFlowTest, WithEnoughKeysTheChestComesFirstAndTheNextLevelFollowsItsClosing) {
    StartGame();
    dm->UpdateKey(dm->KeyRewardCons);
    dm->SetLevel(1);
    const LevelController* before = Level();
    ui->NextLevel();
    ASSERT_TRUE(Active(ui->boxAwardPanel.get()));
    // This flag tells a chest on the way to the next level from one offered at start-up, which
    // only hides when closed.
    EXPECT_TRUE(ui->boxAwardPanel->IsNextLevel());
    EXPECT_EQ(ui->boxAwardPanel->Boxes().size(), 9u);
    EXPECT_EQ(Level(), before) << "not built yet";
    ui->boxAwardPanel->OnOff();
    EXPECT_FALSE(Active(ui->boxAwardPanel.get()));
    EXPECT_NE(Level(), before);
    // Order is the zero-based index, so level index 2 has Order 2.
    EXPECT_EQ(Level()->levelCfg().Order, 2);
    EXPECT_TRUE(Active(ui->mainPanel.get()));
}

// Both interruptions at once: announcement, then chest, then the boss level. Everything is driven
// through the buttons' onClick, so the wiring in the scene is tested along with the panels.
TEST_F(ScreenFlowTest, TheBossIntroLeadsToTheChestAndItsClosingBuildsTheBossLevel) {
    StartGame();
    dm->UpdateKey(dm->KeyRewardCons);
    dm->SetLevel(3);  // index 4 is a boss level
    const LevelController* before = Level();
    ui->NextLevel();
    BossPanel* boss = ui->bossPanel.get();
    ASSERT_TRUE(Active(boss));
    EXPECT_FALSE(Active(ui->boxAwardPanel.get())) << "the intro comes first";
    StepSeconds(1.0f);  // the boss picture punches in, then the button appears
    ASSERT_TRUE(Active(boss->BtnObj.get()));
    boss->BtnObj->GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_FALSE(Active(boss));
    BoxAwardPanel* chest = ui->boxAwardPanel.get();
    ASSERT_TRUE(Active(chest));
    EXPECT_EQ(Level(), before) << "not built while the chest is open";
    // Opens boxes for as long as keys are left, reading the key count again before each click. The
    // close buttons are expected only after that.
    for (const auto& box : chest->Boxes())
        if (box->awardIndex >= 0 && dm->PlayerData.Key > 0) box->btn->onClick.Invoke();
    ASSERT_TRUE(Active(chest->CloseBtnsObj.get()));
    chest->closeBtns.front()->onClick.Invoke();
    EXPECT_FALSE(Active(chest));
    ASSERT_NE(Level(), before);
    EXPECT_TRUE(Level()->IsBossLevel());
    EXPECT_EQ(gm->LevelType, LevelType::Boss);
    // NextLevel moved the index from 3 to 4; neither closing the announcement nor closing the
    // chest may move it again.
    EXPECT_EQ(dm->PlayerData.Level, 4);
}

// Plays an award level to its end, where the wheel takes the place of the usual result, and leaves
// it by the wheel's own button.
TEST_F(ScreenFlowTest, AnAwardLevelEndsOnTheWheelWhoseButtonMovesOn) {
    StartGame();
    dm->SetLevel(5);
    gm->LevelType = LevelType::Award;
    EventUtil::SendMessage(GameEventType::InitLevel);
    for (int i = 0; i < 300 && !(Level() && Level()->aStarReady()); ++i) StepFrames(1);
    // An award level starts play after 3 s, so the round is running when EndGame is sent.
    StepSeconds(3.5f);
    EventUtil::SendMessage(GameEventType::EndGame);
    TurntabelPanel* wheel = ui->resultPanel->TurntabelPanel.get();
    ASSERT_TRUE(Active(wheel));
    EXPECT_FALSE(Active(ui->resultPanel->resultInfo.get())) << "only the wheel";
    EXPECT_FALSE(Active(ui->topPanel.get()));
    EXPECT_TRUE(wheel->IsSpinning());
    // The extra 0.3 s keeps the check clear of the exact moment the spin ends.
    StepSeconds(TurntabelPanel::SpinTime + 0.3f);
    EXPECT_FALSE(wheel->IsSpinning());
    const LevelController* before = Level();
    wheel->closeBtn->onClick.Invoke();
    EXPECT_FALSE(Active(wheel));
    EXPECT_EQ(gm->LevelType, LevelType::Normal);
    EXPECT_EQ(dm->PlayerData.Level, 5) << "leaving the award level keeps the index";
    EXPECT_NE(Level(), before);
    EXPECT_TRUE(Active(ui->mainPanel.get()));
    EXPECT_TRUE(Active(ui->topPanel.get()));
    EXPECT_FALSE(log().HasError()) << log().Errors().front();
}

TEST_F(ScreenFlowTest, AChestOfferedAtStartUpOnlyHidesWhenClosed) {
    StartGame();
    dm->UpdateKey(dm->KeyRewardCons);
    // The next start-up finds the keys.
    NextStartUp();
    // Starting again also refreshes ui, gm and dm, which still pointed at the objects of the first
    // start.
    StartGame();
    ASSERT_TRUE(Active(ui->boxAwardPanel.get()));
    EXPECT_FALSE(ui->boxAwardPanel->IsNextLevel());
    const LevelController* level = Level();
    ui->boxAwardPanel->OnOff();
    // Two frames give a wrongly requested level change time to show before the pointers are
    // compared.
    StepFrames(2);
    EXPECT_EQ(Level(), level);
}

// The pool works as a queue: a is released before b, so the next request gets a and the one after
// it gets b. A stack would hand out b first.
TEST_F(ScreenFlowTest, NameLabelsAreLentAndReusedOldestFirst) {
    StartGame();
    const size_t pooled = ui->namePoolSize();
    engine::RectTransform* a = ui->GetNameText("Ann");
    engine::RectTransform* b = ui->GetNameText("Bo");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->parent(), ui->namePoolObj.get());
    EXPECT_EQ(a->gameObject()->GetComponentInChildren<engine::Text>(true)->text, "Ann");
    ui->ReleaseNameText(a);
    ui->ReleaseNameText(b);
    EXPECT_FALSE(a->gameObject()->activeSelf());
    // Holds because the first two labels were newly made and not taken from the pool, so giving
    // them back adds two.
    EXPECT_EQ(ui->namePoolSize(), pooled + 2);
    engine::RectTransform* again = ui->GetNameText("Cy");
    EXPECT_EQ(again, a) << "the oldest first";
    // Whoever asks for a label has to activate it; the text is therefore read with inactive
    // children included.
    EXPECT_FALSE(again->gameObject()->activeSelf()) << "returned as it is, still hidden";
    EXPECT_EQ(again->gameObject()->GetComponentInChildren<engine::Text>(true)->text, "Cy");
    EXPECT_EQ(ui->GetNameText("Di"), b);
}

// The pulse checks fall 2.9, 3.2 and 6.2 s from here: before the first pulse, after it, and after
// the second. Counts are compared with p0, so pulses from before do not matter.
TEST_F(ScreenFlowTest, ButtonsClickAudiblyAndOnlyMarkedOnesPulseEveryThreeSeconds) {
    StartGame();
    engine::AudioSource* click = AudioManager::Instance()->btnAudio.get();
    ASSERT_NE(click, nullptr);
    UIButton* pulsing = ui->mainPanel->hiderBtn->gameObject()->GetComponent<UIButton>();
    UIButton* still = ui->mainPanel->throughBtn->gameObject()->GetComponent<UIButton>();
    // The test needs one button of each kind in the scene, so this is checked first.
    ASSERT_TRUE(pulsing && pulsing->IsPlayAnim);
    ASSERT_TRUE(still && !still->IsPlayAnim);
    const int p0 = pulsing->pulseCount();
    StepSeconds(2.9f);
    EXPECT_EQ(pulsing->pulseCount(), p0);
    StepSeconds(0.3f);
    EXPECT_EQ(pulsing->pulseCount(), p0 + 1);
    StepSeconds(3.0f);
    EXPECT_EQ(pulsing->pulseCount(), p0 + 2);
    EXPECT_EQ(still->pulseCount(), 0);
    // A tap on the button without a pulse still clicks (and here opens the skin shop).
    const int clicks = click->playCount();
    engine::Button* shop = ui->mainPanel->shopBtn.get();
    // The tap goes through simulated input at the button's place on screen, not through onClick,
    // so it also proves that nothing covers the button.
    const engine::Vector2 at = dynamic_cast<engine::RectTransform*>(shop->transform())->screenRect().center();
    engine::Input::SimulatePointer(4, at, true);
    StepFrames(1);
    engine::Input::SimulatePointer(4, at, false);
    StepFrames(1);
    EXPECT_EQ(click->playCount(), clicks + 1);
    EXPECT_TRUE(Active(ui->roleListPanel.get()));
}

// Entry 0 of the button images stands for one seeker and entry 1 for two; the sprites must follow
// the choice.
TEST_F(ScreenFlowTest, TheMenuResetsToOneSeekerAndAPowerUpStartPlaysAgainstOne) {
    StartGame();
    MainPanel* menu = ui->mainPanel.get();
    menu->SelectSeekerTwoNum(true);
    EXPECT_EQ(menu->SeekersBtnImagess[1]->sprite, menu->selectSprite);
    EXPECT_EQ(menu->SeekersBtnImagess[0]->sprite, menu->noSelectSprite);
    menu->Hide();
    menu->Show();
    EXPECT_FALSE(menu->isTwoSeeker) << "re-opening resets the choice";
    EXPECT_EQ(menu->SeekersBtnImagess[0]->sprite, menu->selectSprite);

    // Two seekers are chosen again first, so that the count of one below can only come from the
    // power-up start itself.
    menu->SelectSeekerTwoNum(true);
    menu->TestThrought();
    EXPECT_FALSE(Level()->PlayerIsSeeker());
    EXPECT_EQ(Level()->SeekerNum(), 1);
    EXPECT_FALSE(Active(menu)) << "Prepare hides the menu";
    EXPECT_GT(Level()->PlayerContrller()->ThroughTime(), 0) << "the power-up applies at Prepare";
}

// SetLevelInfo takes the number as it is shown, so the caller has already added one; 0 means no
// number and hides the label.
TEST_F(ScreenFlowTest, LevelLabelReadsTheOrderPlusOneAndTheDebugButtonFollowsIsDebug) {
    StartGame();
    MainPanel* menu = ui->mainPanel.get();
    ui->SetLevelInfo(10);
    EXPECT_EQ(menu->levelNameLab->text, "关卡 10");
    EXPECT_TRUE(menu->levelNameLab->gameObject()->activeSelf());
    ui->SetLevelInfo(0);
    EXPECT_FALSE(menu->levelNameLab->gameObject()->activeSelf()) << "an award level shows no number";
    gm->IsDebug = true;
    // The menu is re-opened because the debug button follows IsDebug when the menu is shown.
    menu->Hide();
    menu->Show();
    EXPECT_TRUE(Active(menu->DebugPanelBtn.get()));
    EXPECT_FALSE(Active(menu->DebugPanel.get()));
}

TEST_F(ScreenFlowTest, StartOptionGoesThroughTheMenu) {
    GameStartupOptions options;
    options.start = GameStartupOptions::StartSide::Seeker;
    // Two differs from the menu's default of one, so the checks below fail if the option is not
    // passed on.
    options.seekers = 2;
    StartGame(options);
    StepSeconds(1.0f);
    EXPECT_TRUE(ui->mainPanel->isTwoSeeker) << "the menu's own seeker count";
    EXPECT_FALSE(Active(ui->mainPanel.get()));
    EXPECT_TRUE(Level()->PlayerIsSeeker());
    EXPECT_EQ(Level()->SeekerNum(), 2);
}

}  // namespace Tamblewick::test
