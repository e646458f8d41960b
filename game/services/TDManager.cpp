/*
 * Builds the labels for level, role and video reports and passes them to AnalyticsService. Levels
 * are grouped into ranges as they rise, which keeps the number of distinct labels small.
 */
#include "game/services/TDManager.h"

#include "game/core/DataManager.h"
#include "game/services/AnalyticsService.h"

namespace Tamblewick {

std::string TDManager::GetLevelStr(int levelIndex) {
    // Indexes start at 0 and labels at 1; widening first keeps the largest int from overflowing.
    // Index 9 gives "10关", index 12 gives "11-15关".
    const long long n = static_cast<long long>(levelIndex) + 1;
    std::string bucket;
    if (n <= 10) bucket = std::to_string(n);
    else if (n <= 15) bucket = "11-15";
    else if (n <= 20) bucket = "16-20";
    else if (n <= 30) bucket = "21-30";
    else bucket = "31--";
    return bucket + "关";
}

std::string TDManager::GetLevelStr() { return GetLevelStr(DataManager::Instance()->PlayerData.Level); }

std::string TDManager::GetRoleStr(bool isSeeker, int seekerNum) {
    std::string role = isSeeker ? "鬼" : "人";
    // Only exactly two seekers add the prefix, as in "2鬼-人"; any other count gives the bare role.
    return seekerNum == 2 ? "2鬼-" + role : role;
}

void TDManager::TDLevel(const std::string& levelName, int state, const std::string& cause) {
    switch (state) {
        case 0: AnalyticsService::OnMissionBegan(levelName); break;
        case 1: AnalyticsService::OnMissionCompleted(levelName); break;
        // The cause is used for failures only, and other state numbers are ignored.
        case 2: AnalyticsService::OnMissionFailed(levelName, cause); break;
        default: break;
    }
}

void TDManager::LevelEvent(bool isSeeker, int seekerNum, EnumTdLevelState levelState) {
    const std::string role = GetRoleStr(isSeeker, seekerNum);
    const std::string state = EnumName(levelState);
    AnalyticsService::OnEvent("LevelInfo", {{role, state}, {GetLevelStr(), role + "_" + state}});
}

void TDManager::AdVideoEvent(const std::string& videoEvent, bool isAddLevel) {
    AnalyticsService::Params params{{"event", videoEvent}};
    // Adds a second pair with the level label as key, so the same event can also be broken down by
    // level.
    if (isAddLevel) params.emplace_back(GetLevelStr(), videoEvent);
    AnalyticsService::OnEvent("VideoAD", params);
}

}  // namespace Tamblewick
