/*
 * Follows start-up from outside, through log lines and the state of the game manager, in three
 * situations: the Game scene loaded directly, a manager template with a child manager left out,
 * and the Loading scene that hands over to Game. Order matters as much as presence, so the
 * position of log lines is compared. The last test needs no engine and checks the progress text on
 * its own.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>
#include <vector>

#include "engine/content/SceneManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/CoreFixture.h"
#include "game/flow/GameManager.h"
#include "game/flow/LoadingManager.h"
#include "game/match/LevelController.h"

namespace Tamblewick::test {
namespace {

// InfoIndex returns a position so that tests can compare the order of two lines. A missing line
// gives -1, which is below any real position and so fails the comparisons that expect it later
// than another line.
class GameStartupTest : public CoreFixture {
protected:
    // Index of the first info line containing the fragment, -1 when none does.
    int InfoIndex(const std::string& fragment) {
        const auto& lines = log().Lines();
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].level == engine::LogLevel::Info && lines[i].text.find(fragment) != std::string::npos)
                return static_cast<int>(i);
        return -1;
    }
};

TEST_F(GameStartupTest, GameSceneEntersLoadsTheTablesAndBuildsTheFirstLevel) {
    ASSERT_TRUE(engine::SceneManager::Get().LoadScene("Game"));
    StepFrames(1);

    // The three positions must rise: entering the game, then reading the tables, then building a
    // level chosen from them.
    const int entered = InfoIndex("进入游戏");
    const int tables = InfoIndex("配置表关卡数：24");
    const int level = InfoIndex("加载关卡预制体：Tamblewick/Prefabs/Level/L01_House");
    EXPECT_GE(entered, 0);
    EXPECT_GT(tables, entered);
    EXPECT_GT(level, tables);
    EXPECT_FALSE(log().HasError()) << log().Errors().front();

    GameManager* gm = GameManager::Instance();
    ASSERT_NE(gm, nullptr);
    EXPECT_TRUE(gm->isInit);
    ASSERT_NE(gm->CurLevelCtrl(), nullptr);
    EXPECT_EQ(gm->CurLevelCtrl()->Id(), 1);
}

// children is JSON text placed between the brackets of the manager's child list, and error is the
// one message expected for it.
struct MissingManagerCase {
    const char* children;
    const char* error;
};

class MissingManagerTest : public GameStartupTest, public ::testing::WithParamInterface<MissingManagerCase> {};

TEST_P(MissingManagerTest, StartUpStopsWithTheErrorAndTheGameGoesOn) {
    const MissingManagerCase c = GetParam();
    engine::GameObject* proto = LoadTemplateFromString(
        std::string(R"({"name": "GameManager", "components": [{"type": "GameManager"}], "children": [)") + c.children +
        "]}");
    ASSERT_NE(proto, nullptr);
    GameManager* gm = engine::Instantiate(proto)->GetComponent<GameManager>();

    // No frame has been stepped, so start-up runs and gives up while the template is being
    // instantiated.
    EXPECT_TRUE(log().ContainsInfo("进入游戏"));
    EXPECT_TRUE(log().ContainsError(c.error));
    EXPECT_FALSE(gm->isInit);
    // Thirty frames give the manager's updates time to go wrong without a level. They must neither
    // read the tables nor add a second error.
    StepFrames(30);
    EXPECT_EQ(gm->CurLevelCtrl(), nullptr);
    EXPECT_FALSE(log().ContainsInfo("配置表关卡数"));
    EXPECT_EQ(log().Errors().size(), 1u);
}

// The first case lacks the prefab manager and the second the data manager. The first has no audio
// manager either, yet one error is expected, since start-up stops at the first manager it finds
// missing.
INSTANTIATE_TEST_SUITE_P(
    Cases, MissingManagerTest,
    ::testing::Values(MissingManagerCase{R"({"template": "Tamblewick/Prefabs/Managers/DataManager"})",
                                         "预制体管理器缺失，游戏启动失败"},
                      MissingManagerCase{R"({"template": "Tamblewick/Prefabs/Managers/PrefabsManager"},
                                            {"template": "Tamblewick/Prefabs/Managers/AudioManager"})",
                                         "数据管理器缺失，游戏启动失败"}));

TEST_F(GameStartupTest, LoadingScreenShowsProgressAndBringsUpTheGame) {
    ASSERT_TRUE(engine::SceneManager::Get().LoadScene("Loading"));
    engine::GameObject* label = engine::GameObject::Find("Canvas/Progress");
    engine::GameObject* bar = engine::GameObject::Find("Canvas/Bar");
    ASSERT_NE(label, nullptr);
    ASSERT_NE(bar, nullptr);
    // The label and the bar belong to the Loading scene and disappear with it, so they are held as
    // Refs and tested before each use in the loop.
    engine::Ref<engine::Text> text = label->GetComponent<engine::Text>();
    engine::Ref<engine::Image> fill = bar->GetComponent<engine::Image>();

    std::vector<std::string> shown;
    float lastFill = 0;
    // The limit of 600 frames makes a load that does not finish fail at the check below instead of
    // hanging.
    for (int frame = 0; frame < 600 && engine::SceneManager::Get().activeSceneName() != "Game"; ++frame) {
        StepFrames(1);
        // Records a text only when it differs from the last one, so shown lists the successive
        // labels.
        if (text && (shown.empty() || shown.back() != text->text)) shown.push_back(text->text);
        // Keeps the last value seen while the bar existed, for the check after the scene has
        // changed.
        if (fill) lastFill = fill->fillAmount;
    }
    ASSERT_EQ(engine::SceneManager::Get().activeSceneName(), "Game");
    ASSERT_FALSE(shown.empty());
    const std::string prefix = "加载进度: ";
    for (const std::string& s : shown) {
        ASSERT_EQ(s.rfind(prefix, 0), 0u) << s;
        ASSERT_EQ(s.back(), '%') << s;
        // The shortest form of a float: the text reads back as a float that prints as the same text.
        const std::string number = s.substr(prefix.size(), s.size() - prefix.size() - 1);
        EXPECT_EQ(fmt::format("{}", std::stof(number)), number) << s;
    }
    // General number format: the held-back load shows "90%", not "90.0%".
    EXPECT_EQ(shown.back(), "加载进度: 90%");
    EXPECT_FLOAT_EQ(lastFill, 0.9f);
    // The new scene gets one more frame before the game's entry line is looked for.
    StepFrames(1);
    EXPECT_TRUE(log().ContainsInfo("进入游戏"));
}

// The product has to be taken in single precision. 0.7f lies just below 0.7, but 0.7f × 100 rounds
// to the float 70 and prints without a tail; a double product would show the difference.
TEST(LoadingLabelTest, ProgressInTheShortestFormOfTheSingleProduct) {
    const std::pair<float, const char*> cases[] = {
        {0.7f, "加载进度: 70%"},     {0.9f, "加载进度: 90%"},        {0.1f, "加载进度: 10%"},
        {0.125f, "加载进度: 12.5%"}, {0.3f, "加载进度: 30.000002%"},  // 0.3f × 100 rounds to the float just above 30
        {0.0f, "加载进度: 0%"},
    };
    for (const auto& [progress, label] : cases) EXPECT_EQ(LoadingManager::ProgressLabel(progress), label) << progress;
}

}  // namespace
}  // namespace Tamblewick::test
