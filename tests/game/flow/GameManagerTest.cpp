/*
 * Checks how the game manager turns the stored level index and the level type into a record,
 * builds that record's template, replaces the level before it and prepares a round. A test calls
 * MakeGame first, since that fills gm, dm, ui and bg, and writes a template under the name the
 * chosen record will ask for before it triggers the load. The outcome is read from CurLevelCtrl(),
 * the level label and the log. Messages sent through EventUtil show which of two coexisting levels
 * still listens, and stepping the clock shows when the old one goes.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/Ref.h"
#include "game/core/EventUtil.h"
#include "game/flow/GameFixture.h"
#include "game/flow/GameStartup.h"

namespace Tamblewick::test {
namespace {

// Counts the messages delivered to it. A test binds On to one event type per counter, so n is the
// number of times that event was sent since binding.
struct EventCount {
    int n = 0;
    void On(const EventArg&) { ++n; }
};

// Adds access to the shipped records by Id. Shipped() needs a game made by MakeGame and throws for
// an Id outside the table, so a wrong Id fails the test instead of reading past the end.
class GameManagerTest : public GameFixture {
protected:
    // The record of the shipped table with that Id (position Id - 1).
    LevelCfg Shipped(int id) const { return gm->levelCfgs().at(static_cast<size_t>(id - 1)); }
    // Compares each component within 0.001, because positions are floats that may pass through
    // parent transforms.
    static void ExpectNear(const engine::Vector3& a, const engine::Vector3& b) {
        EXPECT_NEAR(a.x, b.x, 1e-3f);
        EXPECT_NEAR(a.y, b.y, 1e-3f);
        EXPECT_NEAR(a.z, b.z, 1e-3f);
    }
};

TEST_F(GameManagerTest, LevelIndexPastTheTableWrapsAndKeepsCountingTheOrder) {
    MakeGame();
    ASSERT_EQ(gm->levelCfgs().size(), 24u);
    // The level folder starts with just the first level's template, so the record that the index
    // will select needs one written before the load.
    WriteLevel(Shipped(22).Name, LevelJson(People({Named("Player"), Named("A")})));
    dm->SetLevel(45);
    gm->LoadLevelSceneWithLevelOpr();

    LevelController* level = gm->CurLevelCtrl();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->Id(), 22);  // position 45 % 24 = 21
    EXPECT_EQ(level->levelCfg().Name, Shipped(22).Name);
    EXPECT_EQ(level->levelCfg().Order, 45);
    // The running order is written into the table's own record too, not just into the copy the
    // level holds. The label is the order plus one.
    EXPECT_EQ(gm->levelCfgs()[21].Order, 45);
    EXPECT_EQ(ui->levelNum, 46);
    EXPECT_FALSE(log().HasError()) << log().Errors().front();
}

// Any stored progress picks a record: below 0 the first, at the top of the int range the wrapped one, and
// the level label stops at the largest int.
TEST_F(GameManagerTest, LevelChoiceIsSafeForEveryInteger) {
    MakeGame();
    WriteLevel(Shipped(1).Name, LevelJson(People({Named("Player"), Named("A")})));
    WriteLevel(Shipped(8).Name, LevelJson(People({Named("Player"), Named("A")})));
    // The label is normally the index plus one, but for the largest int that sum would overflow,
    // so it stays at the maximum. Negative indexes behave like index 0: Id 1 and label 1.
    const struct {
        int level;
        int id;
        int label;
    } cases[] = {
        {-1, 1, 1},
        {std::numeric_limits<int>::min(), 1, 1},
        {std::numeric_limits<int>::max(), 8, std::numeric_limits<int>::max()},  // position INT_MAX % 24 = 7
    };
    for (const auto& c : cases) {
        // Sets the field directly, bypassing SetLevel, so that the load itself meets the extreme
        // value.
        dm->PlayerData.Level = c.level;
        gm->LoadLevelSceneWithLevelOpr();
        ASSERT_NE(gm->CurLevelCtrl(), nullptr) << c.level;
        EXPECT_EQ(gm->CurLevelCtrl()->Id(), c.id) << c.level;
        EXPECT_EQ(ui->levelNum, c.label) << c.level;
    }
    EXPECT_FALSE(log().HasError()) << log().Errors().front();
}

TEST_F(GameManagerTest, AfterTheFirstPassBossLevelsPlayTheFirstPassBossRecords) {
    MakeGame();
    // Index 44 (shown as 45) is a boss level; 44 % 24 would be the labyrinth, the boss records take turns.
    WriteLevel(Shipped(5).Name, LevelJson(People({Named("A"), Named("B")})));
    // Plain wrapping would give 44 % 24 = 20, the record with Id 21. As a boss level it must give
    // Id 5 instead, while Order keeps the unwrapped 44.
    dm->SetLevel(44);
    gm->LevelType = LevelType::Boss;
    gm->LoadLevelSceneWithLevelOpr();
    ASSERT_NE(gm->CurLevelCtrl(), nullptr);
    EXPECT_EQ(gm->CurLevelCtrl()->Id(), 5);
    EXPECT_EQ(gm->CurLevelCtrl()->levelCfg().Order, 44);
}

TEST_F(GameManagerTest, AStartLevelFromTheCommandLineSetsTheProfilesLevelIndex) {
    GameStartupOptions start;
    start.startLevel = 6;
    GameStartup::SetOptions(start);
    MakeGame(false, false);
    // The options are shared static state, so they are put back at once to keep them out of later
    // tests. The manager has already taken the start level by now, and the first frame below
    // builds it.
    GameStartup::SetOptions(GameStartupOptions());
    WriteLevel(Shipped(7).Name, LevelJson(People({Named("A"), Named("B")})));
    StepFrames(1);
    EXPECT_EQ(dm->PlayerData.Level, 6);
    ASSERT_NE(gm->CurLevelCtrl(), nullptr);
    EXPECT_EQ(gm->CurLevelCtrl()->Id(), 7);
}

TEST_F(GameManagerTest, AwardLevelIsTheMadeUpRewardRecordAndStartsItself) {
    MakeGame();
    WriteLevel("reward", LevelJson(People({Named("Player"), Named("A"), Named("B")})));
    gm->LevelType = LevelType::Award;
    gm->LoadLevelSceneWithLevelOpr();

    LevelController* level = gm->CurLevelCtrl();
    ASSERT_NE(level, nullptr);
    const LevelCfg& cfg = level->levelCfg();
    EXPECT_EQ(cfg.Id, -1);
    EXPECT_EQ(cfg.Name, "reward");
    EXPECT_EQ(cfg.Order, -1);
    EXPECT_EQ(cfg.GoldNum, 999);
    EXPECT_EQ(cfg.Foundation, "Sexangle001");
    // The label follows the same rule as for other levels: order -1 plus one is 0.
    EXPECT_EQ(ui->levelNum, 0);

    // Half a second later it starts with the player hiding against one seeker.
    StepSeconds(0.4f);
    // The two checks bracket the half second: nothing at 0.4 s, started by 0.6 s.
    EXPECT_FALSE(log().ContainsInfo("3秒后开始抓人"));
    StepSeconds(0.2f);
    EXPECT_TRUE(log().ContainsInfo("3秒后开始抓人"));
    EXPECT_FALSE(level->PlayerIsSeeker());
    EXPECT_EQ(level->SeekerNum(), 1);
    // The template lists three people, but the award round ends up with two controllers.
    EXPECT_EQ(level->peopleCtlers.size(), 2u);
}

TEST_F(GameManagerTest, SameLevelIsRebuiltInPlaceAndTheOldOneGoesAtTheEndOfTheFrame) {
    MakeGame();
    const std::string json = LevelJson(People({Named("Player"), Named("A")}));
    // A Ref turns false once its object is destroyed, so the test can ask about the old level
    // after it has gone, where a raw pointer would dangle.
    engine::Ref<LevelController> first = Build("Same", json, Cfg(7, 6));
    ASSERT_TRUE(first);
    const engine::Vector3 where = first->transform()->position();
    ExpectNear(where, places[1]);  // the first frame's level took place 0

    engine::Ref<LevelController> second = Build("Same", json, Cfg(7, 6));
    ASSERT_TRUE(second);
    ASSERT_NE(second.get(), first.get());
    ExpectNear(second->transform()->position(), where);
    // Places 0 and 1 went to the first frame's level and to the first build, which leaves the
    // index at 2. A third place taken by the rebuild would move it on.
    EXPECT_EQ(bg->index(), 2);  // no place handed out
    ASSERT_TRUE(first);         // usable until the end of the frame...

    // ...but no longer listening.
    EventUtil::SendMessage(GameEventType::Prepare);
    EXPECT_EQ(first->GameState(), LevelGameState::Init);
    EXPECT_EQ(second->GameState(), LevelGameState::Prepare);

    StepFrames(1);
    EXPECT_FALSE(first);
    EXPECT_TRUE(second);
}

// A different level cannot reuse the place, so both exist side by side for a while. The old graph
// goes within one frame, long before its level, which leaves the new level's graph as the one that
// remains.
TEST_F(GameManagerTest, AnotherLevelTakesTheNextPlaceAndTheOldOneLingersOneSecondWithoutItsGraph) {
    MakeGame();
    engine::Ref<LevelController> first = Build("First", LevelJson(People({Named("Player")})), Cfg(7, 6));
    ASSERT_TRUE(first);
    engine::Ref<engine::GameObject> oldGraph = first->transform()->Find("A*")->gameObject();

    engine::Ref<LevelController> second = Build("Second", LevelJson(People({Named("Player")})), Cfg(8, 7));
    ASSERT_TRUE(second);
    ExpectNear(second->transform()->position(), places[2]);

    EventUtil::SendMessage(GameEventType::Prepare);
    EXPECT_EQ(first->GameState(), LevelGameState::Init);

    StepFrames(1);
    EXPECT_FALSE(oldGraph);
    EXPECT_TRUE(first);
    // After the single frame and 0.8 s the old level still stands; another 0.3 s carries the clock
    // past one second and it is gone.
    StepSeconds(0.8f);
    EXPECT_TRUE(first);
    StepSeconds(0.3f);
    EXPECT_FALSE(first);
    EXPECT_TRUE(second);
    EXPECT_TRUE(second->transform()->Find("A*"));
}

TEST_F(GameManagerTest, FourDifferentLevelsWalkThroughThreePlaces) {
    MakeGame();
    // Starts with the level built by the first frame at place 0, so the three builds below take
    // places 1 and 2 and then wrap round to 0.
    std::vector<engine::Vector3> used{gm->CurLevelCtrl()->transform()->position()};  // the first frame's
    for (int id = 2; id <= 4; ++id) {
        LevelController* level = Build("L" + std::to_string(id), LevelJson(People({Named("Player")})), Cfg(id, id - 1));
        ASSERT_NE(level, nullptr);
        used.push_back(level->transform()->position());
    }
    ASSERT_EQ(used.size(), 4u);
    for (size_t i = 0; i < used.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectNear(used[i], places[i % 3]);
    }
}

TEST_F(GameManagerTest, PrepareWithoutALevelOnlyLogs) {
    // Skipping the first frame is what leaves the game without a current level.
    MakeGame(false, /*firstFrame=*/false);
    ASSERT_EQ(gm->CurLevelCtrl(), nullptr);
    EventCount prepared;
    EventUtil::AddListener(GameEventType::Prepare, EventHandler::Bind(&prepared, &EventCount::On));
    gm->PrepareStartGame(false, 1);
    EXPECT_TRUE(log().ContainsError("关卡信息缺失"));
    EXPECT_FALSE(log().ContainsInfo("3秒后开始抓人"));
    EXPECT_EQ(prepared.n, 0);
}

// One start request and its expected outcome: prepared is false when the request must be refused.
struct PrepareCase {
    LevelType type;
    bool isSeeker;
    int seekerNum;
    bool prepared;
};

class PrepareStartGameTest : public GameManagerTest, public ::testing::WithParamInterface<PrepareCase> {};

// Only the single-seeker seeker side of a boss level is refused; everything else prepares and starts.
TEST_P(PrepareStartGameTest, BossLevelRefusesTheSingleSeekerSide) {
    const PrepareCase c = GetParam();
    MakeGame();
    gm->LevelType = c.type;
    LevelController* level =
        Build("Level", LevelJson(People({Named("Player"), Named("A"), Named("B"), Named("C")})), Cfg(5, 4));
    ASSERT_NE(level, nullptr);
    EventCount prepared, started;
    EventUtil::AddListener(GameEventType::Prepare, EventHandler::Bind(&prepared, &EventCount::On));
    EventUtil::AddListener(GameEventType::StartGame, EventHandler::Bind(&started, &EventCount::On));

    gm->PrepareStartGame(c.isSeeker, c.seekerNum);
    // No frame has been stepped yet, so Prepare has to be sent inside the call itself.
    EXPECT_EQ(prepared.n, c.prepared ? 1 : 0);
    EXPECT_EQ(log().ContainsInfo("3秒后开始抓人"), c.prepared);
    // A refusal must leave the level untouched, with no seekers chosen and no controllers made.
    // There is no delayed start to wait for, so the test ends here.
    if (!c.prepared) {
        EXPECT_EQ(level->SeekerNum(), 0);
        EXPECT_TRUE(level->peopleCtlers.empty());
        return;
    }
    EXPECT_EQ(level->PlayerIsSeeker(), c.isSeeker);
    // StartGame follows after 5 s on a boss level, 3 s otherwise.
    const float delay = c.type == LevelType::Boss ? 5.0f : 3.0f;
    // Stops 0.1 s short of the delay and then goes 0.1 s past it: 4.9 s and 5.1 s on a boss level,
    // 2.9 s and 3.1 s otherwise.
    StepSeconds(delay - 0.1f);
    EXPECT_EQ(started.n, 0);
    StepSeconds(0.2f);
    EXPECT_GE(started.n, 1);
}

// The first case is the refused one. Each of the others changes one of its three inputs, the side,
// the number of seekers or the level type, and that alone is enough for the start to be accepted.
INSTANTIATE_TEST_SUITE_P(Cases, PrepareStartGameTest,
                         ::testing::Values(PrepareCase{LevelType::Boss, true, 1, false},
                                           PrepareCase{LevelType::Boss, false, 1, true},
                                           PrepareCase{LevelType::Boss, true, 2, true},
                                           PrepareCase{LevelType::Normal, true, 1, true}));

TEST_F(GameManagerTest, DebugLoaderWithTheFifthTitleMovesTheProfileToIndexFour) {
    MakeGame();
    WriteLevel(Shipped(5).Name, LevelJson(People({Named("Player"), Named("A")})));
    dm->SetLevel(11);
    dm->GetLevelItemInfo().push_back(static_cast<int>(ItemType::Key));

    // The title is matched to a record, and the profile jumps from index 11 to that record's
    // index, 4. The item pushed above must not survive the jump.
    gm->Temp_LoadLevelScene(Shipped(5).Title);
    EXPECT_EQ(dm->PlayerData.Level, 4);
    EXPECT_TRUE(dm->GetLevelItemInfo().empty());
    ASSERT_NE(gm->CurLevelCtrl(), nullptr);
    EXPECT_EQ(gm->CurLevelCtrl()->Id(), 5);
    EXPECT_EQ(gm->CurLevelCtrl()->levelCfg().Order, 4);
    EXPECT_EQ(ui->levelNum, 5);
}

// A template that does not load leaves the old level current, where it was, still listening.
TEST_F(GameManagerTest, UnloadableTemplateKeepsTheOldLevel) {
    MakeGame();
    // This JSON is cut off inside the children array, so the file exists but cannot be parsed.
    // "Missing" is not written at all, which gives the other way to fail.
    WriteLevel("Broken", "{\"name\": \"Broken\", \"children\": [");
    for (const std::string name : {"Missing", "Broken"}) {
        SCOPED_TRACE(name);
        // Without clearing, the errors of the first name would still be in the log during the
        // second pass.
        log().Clear();
        LevelController* old = gm->CurLevelCtrl();
        ASSERT_NE(old, nullptr);
        const engine::Vector3 where = old->transform()->position();
        LevelCfg cfg = Cfg(9, 8);
        cfg.Name = name;
        EXPECT_FALSE(gm->LoadLevelScene(cfg));
        EXPECT_TRUE(log().ContainsError("关卡预制体加载失败：Tamblewick/Prefabs/Level/" + name));
        EXPECT_TRUE(log().ContainsError(name + "关卡信息初始化失败"));
        EXPECT_FALSE(log().ContainsInfo("加载关卡预制体："));
        EXPECT_EQ(gm->CurLevelCtrl(), old);

        // A replaced level is removed after one second. Waiting longer than that shows that the
        // failed load did not schedule the old level for removal.
        StepSeconds(1.5f);
        ASSERT_EQ(gm->CurLevelCtrl(), old);
        ExpectNear(old->transform()->position(), where);
        EventUtil::SendMessage(GameEventType::Prepare);
        EXPECT_EQ(old->GameState(), LevelGameState::Prepare);
    }
}

}  // namespace
}  // namespace Tamblewick::test
