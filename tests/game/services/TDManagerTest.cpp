/*
 * Sends mission, level and video-ad events through TDManager's static calls and reads back the
 * file AnalyticsService writes, one JSON object per line. The fixture makes the managers and the
 * player data first, because the level text in a report comes from the profile. Each reporting
 * test then compares the parsed lines with the expected events and parameters, order included. Two
 * further tests check the level and role labels on their own.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "game/core/CoreFixture.h"
#include "game/services/AnalyticsService.h"
#include "game/services/TDManager.h"

namespace Tamblewick::test {
namespace {

class TDManagerTest : public CoreFixture {
protected:
    // Tests change the profile's level through this pointer before sending events.
    DataManager* data = nullptr;
    void SetUp() override {
        CoreFixture::SetUp();
        data = MakeManagers();
        data->InitPlayerData();
    }
    // Every report written so far: (event id, parameters in file order).
    static std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> Reports() {
        std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> out;
        std::ifstream in(AnalyticsService::FilePath());
        for (std::string line; std::getline(in, line);) {
            // The ordered type keeps parameters as they stand in the file. Plain nlohmann::json
            // sorts its keys, which would hide a change of order.
            const auto j = nlohmann::ordered_json::parse(line);
            std::vector<std::pair<std::string, std::string>> params;
            // The typed get throws on a value that is not a string, so a number written as a
            // parameter fails the test.
            for (const auto& [k, v] : j.at("params").items()) params.emplace_back(k, v.get<std::string>());
            // Only the type is checked, because the time differs from run to run and could not be
            // part of an exact comparison.
            EXPECT_TRUE(j.at("time").is_string());
            out.emplace_back(j.at("event").get<std::string>(), params);
        }
        return out;
    }
    using P = std::vector<std::pair<std::string, std::string>>;
};

TEST_F(TDManagerTest, LevelBuckets) {
    // The index counts from 0 while the text counts from 1, so index 9 reads "10关" and indices 10
    // to 14 read "11-15关". The cases sit on both edges of the middle buckets.
    const std::pair<int, const char*> cases[] = {{0, "1关"},      {9, "10关"},     {10, "11-15关"}, {14, "11-15关"},
                                                 {15, "16-20关"}, {19, "16-20关"}, {20, "21-30关"}, {29, "21-30关"},
                                                 {30, "31--关"},  {200, "31--关"}};
    for (const auto& [index, text] : cases) EXPECT_EQ(TDManager::GetLevelStr(index), text) << index;
    // Index 12 is the 13th level, which lies in 11 to 15.
    data->SetLevel(12);
    EXPECT_EQ(TDManager::GetLevelStr(), "11-15关") << "from the profile";
}

TEST_F(TDManagerTest, RoleLabels) {
    EXPECT_EQ(TDManager::GetRoleStr(false, 1), "人");
    EXPECT_EQ(TDManager::GetRoleStr(true, 1), "鬼");
    EXPECT_EQ(TDManager::GetRoleStr(false, 2), "2鬼-人");
    EXPECT_EQ(TDManager::GetRoleStr(true, 2), "2鬼-鬼");
    EXPECT_EQ(TDManager::GetRoleStr(false, 3), "人") << "exactly two seekers, not two or more";
}

TEST_F(TDManagerTest, ALevelFromStartToLossAndRevivalIsReportedInOrder) {
    TDManager::TDLevel("0_1", 0, "");
    TDManager::LevelEvent(false, 1, EnumTdLevelState::Start);
    TDManager::TDLevel("0_1", 2, EnumName(EnumLoseCause::GetCaught));
    TDManager::LevelEvent(false, 1, EnumTdLevelState::Fail);
    TDManager::AdVideoEvent("隐身复活", true);
    TDManager::LevelEvent(false, 1, EnumTdLevelState::Res);
    TDManager::TDLevel("0_1", 1, "");
    TDManager::LevelEvent(false, 1, EnumTdLevelState::Win);
    TDManager::TDLevel("0_1", 3, "");  // sends nothing
    TDManager::AdVideoEvent("双倍金币", false);

    const auto reports = Reports();
    // The level text is itself a parameter key, with role and state joined as its value. An ad
    // sent with true carries that extra entry, one sent with false only its event.
    const decltype(Reports()) expected{
        {"MissionBegan", P{{"mission", "0_1"}}},
        {"LevelInfo", P{{"人", "Start"}, {"1关", "人_Start"}}},
        {"MissionFailed", P{{"mission", "0_1"}, {"cause", "GetCaught"}}},
        {"LevelInfo", P{{"人", "Fail"}, {"1关", "人_Fail"}}},
        {"VideoAD", P{{"event", "隐身复活"}, {"1关", "隐身复活"}}},
        {"LevelInfo", P{{"人", "Res"}, {"1关", "人_Res"}}},
        {"MissionCompleted", P{{"mission", "0_1"}}},
        {"LevelInfo", P{{"人", "Win"}, {"1关", "人_Win"}}},
        {"VideoAD", P{{"event", "双倍金币"}}},
    };
    EXPECT_EQ(reports, expected);
    EXPECT_TRUE(log().ContainsInfo("analytics: VideoAD"));
}

TEST_F(TDManagerTest, ASeekerWithTwoSeekersAtAHighLevel) {
    // Index 30 is the first one in the open-ended bucket.
    data->SetLevel(30);
    TDManager::LevelEvent(true, 2, EnumTdLevelState::Fail);
    TDManager::TDLevel("30_7", 2, EnumName(EnumLoseCause::NoEnough));
    const auto reports = Reports();
    // A fatal check, since the lines below index both reports.
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].second, (P{{"2鬼-鬼", "Fail"}, {"31--关", "2鬼-鬼_Fail"}}));
    EXPECT_EQ(reports[1].second, (P{{"mission", "30_7"}, {"cause", "NoEnough"}}));
}

}  // namespace
}  // namespace Tamblewick::test
