// A match on a shipped level through the command-line start: the player walks, takes gold, swims.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>

#include "engine/content/SceneManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "game/characters/PlayerContrller.h"
#include "game/core/CoreFixture.h"
#include "game/core/DataManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameStartup.h"
#include "game/flow/UIManager.h"
#include "game/match/ItemObj.h"
#include "game/match/LevelController.h"
#include "game/screens/CountingNumber.h"

namespace Tamblewick::test {
namespace {

class ShippedMatchTest : public CoreFixture {
protected:
    void TearDown() override {
        engine::Input::ResetAll();
        GameStartup::Start(GameStartupOptions{});  // the options are process-wide
        CoreFixture::TearDown();
    }
    // Starts the game as the executable does with --start and waits for play.
    LevelController* StartAs(GameStartupOptions::StartSide side, int seekers) {
        GameStartupOptions options;
        options.start = side;
        options.seekers = seekers;
        EXPECT_TRUE(GameStartup::Start(options));
        StepSeconds(5.0f);
        GameManager* gm = GameManager::Instance();
        return gm ? gm->CurLevelCtrl() : nullptr;
    }
    static ItemObj* FirstActive(LevelController* level, const std::string& group) {
        engine::Transform* g = level->transform()->Find(group);
        if (!g) return nullptr;
        for (engine::Transform* c : g->children())
            if (c->gameObject()->activeInHierarchy())
                if (ItemObj* item = c->gameObject()->GetComponent<ItemObj>()) return item;
        return nullptr;
    }
};

TEST_F(ShippedMatchTest, StartAsHiderWalksTakesGoldAndSwims) {
    LevelController* level = StartAs(GameStartupOptions::StartSide::Hider, 1);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->GameState(), LevelGameState::Playing);
    EXPECT_FALSE(level->PlayerIsSeeker());
    PlayerContrller* player = level->PlayerContrller();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->RolePlayType(), RolePlayType::People);

    // Keys walk the character; the start is random, so a wall may block some of the four ways.
    float walked = 0;
    for (engine::Key key : {engine::Key::W, engine::Key::A, engine::Key::S, engine::Key::D}) {
        const engine::Vector3 before = player->transform()->position();
        engine::Input::SimulateKey(key, true);
        StepSeconds(0.5f);
        engine::Input::SimulateKey(key, false);
        StepSeconds(0.3f);
        walked = std::max(walked, engine::Vector3::Distance(before, player->transform()->position()));
    }
    EXPECT_GT(walked, 1.0f);

    // A coin under the player raises the gold total the top bar counts to.
    DataManager* dm = DataManager::Instance();
    const int gold = dm->GetGoldNum();
    ItemObj* coin = FirstActive(level, "GoldObjs");
    ASSERT_NE(coin, nullptr);
    player->transform()->SetPosition(coin->transform()->position());
    StepSeconds(0.1f);
    EXPECT_EQ(dm->GetGoldNum(), gold + dm->GoldCoin);
    UIManager* ui = UIManager::Instance();
    EXPECT_EQ(ui->goldDisplayTarget, gold + dm->GoldCoin);
    ASSERT_NE(ui->GoldInfoNumber.get(), nullptr);
    StepSeconds(1.6f);  // the longest count
    engine::Text* label = ui->GoldInfoNumber->GetComponent<engine::Text>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, std::to_string(gold + dm->GoldCoin)) << "the top bar";
    EXPECT_FALSE(log().HasError()) << log().Errors().front();
}

TEST_F(ShippedMatchTest, StartAsSeekerWithTwoSeekersOnALevelWithPools) {
    LevelController* level = StartAs(GameStartupOptions::StartSide::Seeker, 2);
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(level->PlayerIsSeeker());
    EXPECT_EQ(level->SeekerNum(), 2);
    EXPECT_EQ(level->PlayerContrller()->RolePlayType(), RolePlayType::Seeker);

    // The fifth level has pools: the player swims in one.
    DataManager::Instance()->SetLevel(4);
    GameManager::Instance()->LoadLevelSceneWithLevelOpr();
    StepSeconds(1.5f);
    level = GameManager::Instance()->CurLevelCtrl();
    ASSERT_NE(level, nullptr);
    GameManager::Instance()->PrepareStartGame(false, 1);
    StepSeconds(3.5f);
    ItemObj* pool = FirstActive(level, "WaterPoolObjs");
    ASSERT_NE(pool, nullptr);
    PlayerContrller* player = level->PlayerContrller();
    player->transform()->SetPosition(pool->transform()->position());
    StepSeconds(0.1f);
    EXPECT_TRUE(player->IsInWater());
    EXPECT_FALSE(log().HasError()) << log().Errors().front();
}

TEST_F(ShippedMatchTest, StartedMatchesEndBankPrintTheirLineAndTheNextOneStartsByItself) {
    testing::internal::CaptureStdout();
    LevelController* first = StartAs(GameStartupOptions::StartSide::Hider, 1);
    ASSERT_NE(first, nullptr);
    DataManager* dm = DataManager::Instance();
    // The level time at most, the move-on delay and the next start's count-down.
    StepSeconds(dm->LevelTime + 5.0f);
    const std::string out = testing::internal::GetCapturedStdout();
    std::smatch m;
    const std::regex line(R"(match: level=(\d+) type=Normal side=hider seekers=1 caught=(\d+)/(\d+) result=(win|lose) )"
                          R"(gold=(\d+) keys=(\d+) sim_s=([0-9.]+) speed=(\d+))");
    ASSERT_TRUE(std::regex_search(out, m, line)) << out;
    EXPECT_EQ(m[1], "0");
    EXPECT_LE(std::stoi(m[2]), std::stoi(m[3]));
    EXPECT_LE(std::stof(m[7]), dm->LevelTime + 0.05f) << "every match ends within the level time";
    // Moved on: a match runs again, on the next level after a win, the same one after a loss.
    LevelController* next = GameManager::Instance()->CurLevelCtrl();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->levelCfg().Order, m[4] == "win" ? 1 : 0);
    EXPECT_TRUE(next->GameState() == LevelGameState::Prepare || next->GameState() == LevelGameState::Playing)
        << "the next match under way";
    EXPECT_FALSE(log().HasError()) << log().Errors().front();
}

}  // namespace
}  // namespace Tamblewick::test
