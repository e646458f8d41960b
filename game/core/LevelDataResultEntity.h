#pragma once
#include <queue>
#include <string>
#include <vector>

#include "game/core/GameEnums.h"

namespace Tamblewick {

// The result of one level: filled by the match as it runs, completed when it ends. While registered with
// the data manager (DataManager::InitLevelData) its gold and keys count towards the totals the top bar
// shows; DataManager::SaveLevelData banks them into the profile.
struct LevelDataResultEntity {
    bool IsSeeker = false;
    bool IsWin = false;
    int RescuedNum = 0;                     // rescues made by the player
    int RescuedGold = 0;                    // gold for those rescues
    int CollectNum = 0;                     // gold collected: coins, bricks, catch bonuses
    int CaughtGold = 0;                     // part of every gold sum; nothing in a match raises it
    int CaughtNum = 0;                      // hiders caught when the match ended
    int TotalNum = 0;                       // hiders in the match (the player included when hiding)
    int Key = 0;                            // keys taken
    std::vector<int> CurLevetItem;          // ItemType numbers taken by the player, in order
    std::queue<std::string> CaughtNames;    // only when the player seeks
    std::queue<std::string> UnCaughtNames;  // only when the player seeks
    EnumLoseCause LoseCause = EnumLoseCause::NoEnough;
};

}  // namespace Tamblewick
