/*
 * Reads the game's JSON tables into vectors of records and hands them to their owners. The public
 * loaders share LoadTable, which walks the array and lets a callback copy the fields of each
 * record; some loaders then check or reshape the result. Data is built in local containers and
 * moved to the caller at the end, so a failed load changes nothing there. LoadStartupTables chains
 * the loaders and stops at the first failure.
 */
#include "game/core/ConfigLoader.h"

#include <set>
#include <nlohmann/json.hpp>

#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "game/core/DataManager.h"
#include "game/core/JsonRecordReader.h"
#include "game/core/PrefabsManager.h"

namespace Tamblewick {

namespace {

// Turns a resource key into its file path, so that error lines name something a person can open.
std::string FileOf(const std::string& key) { return engine::Resources::PathOf(key); }

// Parses table `name` record by record; false (one error line) on the first problem.
template <class T, class ReadFn>
bool LoadTable(const char* name, std::vector<T>& out, ReadFn read) {
    const std::string key = std::string(PrefabsManager::ConfigPath) + name;
    nlohmann::json j;
    if (!engine::Resources::LoadJson(key, j)) return false;  // the cache names the file and the place
    if (!j.is_array()) {
        engine::Log::Error(FileOf(key) + ": must be a JSON array of records");
        return false;
    }
    // Records gather here and reach `out` only after the last one passes: a problem in record 7 of
    // 10 leaves `out` as it was.
    std::vector<T> records;
    records.reserve(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
        JsonRecordReader r(j[i]);
        T record;
        read(r, record);
        // The reader is asked once per record, after the callback has requested all its fields.
        // The index in the message counts from 0, so "[0]" is the first record.
        if (!r.ok()) {
            engine::Log::Error(FileOf(key) + ": record [" + std::to_string(i) + "]: " + r.problem());
            return false;
        }
        records.push_back(std::move(record));
    }
    out = std::move(records);
    return true;
}

}  // namespace

bool ConfigLoader::LoadPeopleSkinCfgs(std::vector<PeopleSkinCfg>& out) {
    // A local list is needed although LoadTable protects its own output, because the table can
    // still be rejected by the Id check below.
    std::vector<PeopleSkinCfg> skins;
    const bool ok = LoadTable(PeopleKey, skins, [](JsonRecordReader& r, PeopleSkinCfg& c) {
        r.Int("Id", c.Id);
        r.String("Body", c.Body);
        r.String("Name", c.Name);
        r.Int("Quality", c.Quality);
        r.Int("Price", c.Price);
        r.StringList("PartModelNames", c.PartModelNames);
        r.IntList("Parts", c.Parts);
    });
    if (!ok) return false;
    // The profile stores skins by id, so an id used twice would make two skins one.
    std::set<int> ids;
    for (size_t i = 0; i < skins.size(); ++i) {
        // insert reports false in `second` when the Id is already in the set: Ids 1, 2, 1 fail at
        // record [2], the later of the two.
        if (!ids.insert(skins[i].Id).second) {
            engine::Log::Error(FileOf(std::string(PrefabsManager::ConfigPath) + PeopleKey) + ": record [" +
                               std::to_string(i) + "]: skin Id " + std::to_string(skins[i].Id) + " is used twice");
            return false;
        }
    }
    out = std::move(skins);
    return true;
}

bool ConfigLoader::LoadNameCfgs(std::vector<NameCfg>& out) {
    // No check follows the parsing, so `out` can be passed straight on; LoadTable leaves it alone
    // on failure.
    return LoadTable(NameInfoKey, out, [](JsonRecordReader& r, NameCfg& c) {
        r.Int("Id", c.Id);
        r.String("Chinese", c.Chinese);
        r.String("English", c.English);
    });
}

bool ConfigLoader::LoadTurnAwardCfgs(std::vector<TurnAwardCfg>& out) {
    engine::Log::Info("正在加载转盘宝箱配置信息");
    return LoadTable(TurnAwardKey, out, [](JsonRecordReader& r, TurnAwardCfg& c) {
        r.Int("Id", c.Id);
        r.Int("Type", c.Type);
        r.Int("Value", c.Value);
        r.Int("FontSize", c.FontSize);
        r.Int("Weight", c.Weight);
    });
}

bool ConfigLoader::LoadLevelCfgs(std::vector<LevelCfg>& out) {
    std::vector<LevelCfg> levels;
    const bool ok = LoadTable(LevelKey, levels, [](JsonRecordReader& r, LevelCfg& c) {
        r.Int("Id", c.Id);
        r.String("Name", c.Name);
        r.String("Title", c.Title);
        r.Int("WaterNum", c.WaterNum);
        r.Int("DoorNum", c.DoorNum);
        r.Int("GoldNum", c.GoldNum);
        r.Int("GoldBrickNum", c.GoldBrickNum);
        r.Int("angle", c.angle);
        r.String("Foundation", c.Foundation);
        r.Int("Order", c.Order);
    });
    if (!ok) return false;
    // Replaces whatever Title the record held: Id 3 gives "第3关". It runs after the load because
    // the title depends on the Id.
    for (LevelCfg& level : levels) level.Title = "第" + std::to_string(level.Id) + "关";
    engine::Log::Info("配置表关卡数：" + std::to_string(levels.size()));
    out = std::move(levels);
    return true;
}

bool ConfigLoader::LoadLevelBGCfgs(std::map<int, std::vector<LevelBGCfg>>& out) {
    std::vector<LevelBGCfg> themes;
    const bool ok = LoadTable(LevelBGKey, themes, [](JsonRecordReader& r, LevelBGCfg& c) {
        r.Int("Id", c.Id);
        r.Int("LevelType", c.LevelType);
        r.String("WallM", c.WallM);
        r.String("LevelM", c.LevelM);
        r.String("FogColor", c.FogColor);
    });
    if (!ok) return false;
    std::map<int, std::vector<LevelBGCfg>> groups;
    // Walking the list in file order keeps that order within each group: LevelTypes 1, 2, 1 put
    // the first and third themes in group 1 and the second in group 2.
    for (LevelBGCfg& theme : themes) groups[theme.LevelType].push_back(std::move(theme));
    // The whole map is replaced, so groups from an earlier load do not survive.
    out = std::move(groups);
    return true;
}

bool ConfigLoader::LoadStartupTables(PrefabsManager& catalogue, DataManager& data, std::vector<LevelCfg>& levels,
                                     std::map<int, std::vector<LevelBGCfg>>& themes) {
    std::vector<PeopleSkinCfg> skins;
    if (!LoadPeopleSkinCfgs(skins)) return false;
    catalogue.SetPeopleEntity(std::move(skins));
    std::vector<NameCfg> names;
    // Earlier steps are not undone: if this table fails, the catalogue already has the new skins
    // while the data manager still has its old names.
    if (!LoadNameCfgs(names)) return false;
    data.SetNameCfg(std::move(names));
    std::vector<TurnAwardCfg> slots;
    if (!LoadTurnAwardCfgs(slots)) return false;
    data.SetTurnAwardCfg(std::move(slots));
    // The themes are not read when the levels fail. When only the themes fail, `levels` is already
    // filled although the result is false.
    return LoadLevelCfgs(levels) && LoadLevelBGCfgs(themes);
}

}  // namespace Tamblewick
