#pragma once
#include <map>
#include <string>
#include <vector>

#include "game/core/LevelBGCfg.h"
#include "game/core/LevelCfg.h"
#include "game/core/NameCfg.h"
#include "game/core/PeopleSkinCfg.h"
#include "game/core/TurnAwardCfg.h"

namespace Tamblewick {

class DataManager;
class PrefabsManager;

// Reads the five configuration tables under PrefabsManager::ConfigPath. Each is one JSON array of records
// whose keys are the member names; missing keys keep their defaults, unknown keys are ignored.
//
// The tables are trusted content, but a missing file, malformed JSON, a record of the wrong shape or a
// repeated skin Id gives one error line naming the file and where (line and column, or the record and
// key), and the function returns false with `out` untouched: start-up stops at that table.
class ConfigLoader {
public:
    static constexpr const char* PeopleKey = "people";
    static constexpr const char* NameInfoKey = "nameInfo";
    static constexpr const char* TurnAwardKey = "turnaward";
    static constexpr const char* LevelKey = "level";
    static constexpr const char* LevelBGKey = "levelBG";

    static bool LoadPeopleSkinCfgs(std::vector<PeopleSkinCfg>& out);
    static bool LoadNameCfgs(std::vector<NameCfg>& out);
    // Logs "正在加载转盘宝箱配置信息" before it parses.
    static bool LoadTurnAwardCfgs(std::vector<TurnAwardCfg>& out);
    // Titles become "第" + Id + "关"; logs "配置表关卡数：" + the number of records.
    static bool LoadLevelCfgs(std::vector<LevelCfg>& out);
    // Themes grouped by LevelType, file order kept within a group; a type no theme has has no group.
    static bool LoadLevelBGCfgs(std::map<int, std::vector<LevelBGCfg>>& out);

    // The game manager's start-up order: skins to the catalogue, names and wheel slots to the data
    // manager, then levels and themes to the caller. Stops at the first table that fails.
    static bool LoadStartupTables(PrefabsManager& catalogue, DataManager& data, std::vector<LevelCfg>& levels,
                                  std::map<int, std::vector<LevelBGCfg>>& themes);
};

}  // namespace Tamblewick
