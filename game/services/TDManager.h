#pragma once
#include <string>

#include "game/core/GameEnums.h"

namespace Tamblewick {

// Turns moments of play into analytics reports: level tracking, "LevelInfo" and "VideoAD". No state.
class TDManager {
public:
    // state 0: level begun (mission id levelName); 1: completed; 2: failed with cause; others send nothing.
    static void TDLevel(const std::string& levelName, int state, const std::string& cause);
    // "LevelInfo": role label -> state name, then level bucket -> role label + "_" + state name.
    static void LevelEvent(bool isSeeker, int seekerNum, EnumTdLevelState levelState);
    // "VideoAD": "event" -> videoEvent, then (isAddLevel) level bucket -> videoEvent.
    static void AdVideoEvent(const std::string& videoEvent, bool isAddLevel);
    // The level bucket of the profile's level index: "1关".."10关", "11-15关", "16-20关", "21-30关", "31--关".
    static std::string GetLevelStr();

    // The pieces, for a given level index (from 0) and side.
    static std::string GetLevelStr(int levelIndex);
    // "鬼" for the seeker, else "人"; "2鬼-" in front when the level has exactly two seekers.
    static std::string GetRoleStr(bool isSeeker, int seekerNum);
};

}  // namespace Tamblewick
