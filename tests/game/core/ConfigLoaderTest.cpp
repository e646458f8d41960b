/*
 * Checks the loading of the game's JSON tables, from single records up to the start-up sequence,
 * and one rule applied to the loaded wheel slots. A test writes its tables into a temporary asset
 * folder, points the engine at that folder, then calls a ConfigLoader function and looks at both
 * the output and the log. A table that fails must leave the output alone and log one error, and
 * start-up must not go on past it.
 */
#include <gtest/gtest.h>

#include "game/core/ConfigLoader.h"
#include "game/core/CoreFixture.h"
#include "support/TempDir.h"

namespace Tamblewick::test {
namespace {

// Tables written into a temporary asset folder.
class ConfigLoaderTest : public CoreFixture {
protected:
    engine::test::TempDir assets_{"tamblewick-assets"};

    void WriteTable(const std::string& name, const std::string& json) {
        assets_.Write("Tamblewick/Config/" + name + ".json", json);
    }
    // Called after the tables are written and before managers are made, so that the managers
    // belong to the engine that reads this folder.
    void UseTempAssets() { UseAssetFolder(assets_.path()); }
};

TEST_F(ConfigLoaderTest, LevelTitlesComeFromTheirIdsAndTheCountIsLogged) {
    WriteTable("level", R"([
        {"Id": 1, "Name": "A", "Title": "Whatever", "GoldNum": 3, "angle": 90, "Foundation": "Round001", "Extra": 1},
        {"Id": 2, "Name": "B"},
        {"Id": 12, "Name": "C", "Title": "第1关"}])");
    UseTempAssets();
    std::vector<LevelCfg> levels;
    ASSERT_TRUE(ConfigLoader::LoadLevelCfgs(levels));
    ASSERT_EQ(levels.size(), 3u);
    // The title is built from the Id and replaces what the file says: "Whatever" becomes the title
    // of level 1, and record 12, which claims the title of level 1, gets its own number.
    EXPECT_EQ(levels[0].Title, "第1关");
    EXPECT_EQ(levels[1].Title, "第2关");
    EXPECT_EQ(levels[2].Title, "第12关");
    EXPECT_EQ(levels[0].GoldNum, 3);
    EXPECT_EQ(levels[0].angle, 90);
    EXPECT_EQ(levels[0].Foundation, "Round001");
    EXPECT_EQ(levels[1].GoldNum, 0) << "a missing key keeps the default";
    EXPECT_TRUE(log().ContainsInfo("配置表关卡数：3"));
}

TEST_F(ConfigLoaderTest, ThemesAreGroupedByLevelTypeInFileOrder) {
    WriteTable("levelBG", R"([
        {"Id": 1, "LevelType": 0, "WallM": "a,b,c", "LevelM": "bg1", "FogColor": "112233"},
        {"Id": 2, "LevelType": -1, "LevelM": "bg2"},
        {"Id": 3, "LevelType": 0, "LevelM": "bg3"}])");
    UseTempAssets();
    std::map<int, std::vector<LevelBGCfg>> themes;
    ASSERT_TRUE(ConfigLoader::LoadLevelBGCfgs(themes));
    ASSERT_EQ(themes.size(), 2u);
    ASSERT_EQ(themes[0].size(), 2u);
    // Records 1 and 3 share type 0 and keep their file order, although record 2 of type -1 stands
    // between them.
    EXPECT_EQ(themes[0][0].Id, 1);
    EXPECT_EQ(themes[0][1].Id, 3);
    EXPECT_EQ(themes[0][0].FogColor, "112233");
    EXPECT_EQ(themes.at(-1).size(), 1u);
    // Asked with count, because operator[] on a map would create the empty group it is looking
    // for.
    EXPECT_EQ(themes.count(1), 0u) << "a type no theme has has no group";
}

struct BadTable {
    const char* name;
    const char* table;  // nullptr: the file is missing
    const char* json;
    const char* fragment;  // of the one error line
};

TEST_F(ConfigLoaderTest, ABadTableGivesOneErrorLineNamingTheFileAndWhere) {
    // Records are numbered from 0, so the third record with its repeated Id is [2]. Lines and
    // columns are numbered from 1, and the column is where the number starts: in [{"Id": 1e999}]
    // the digit 1 is the 9th character.
    const BadTable cases[] = {
        {"missing file", nullptr, "", "people.json: file not found"},
        {"malformed JSON", "people", "[\n {\"Id\": 1,, }\n]", "people.json: malformed JSON at line 2"},
        {"not an array", "people", R"({"Id": 1})", "people.json: must be a JSON array of records"},
        {"record not an object", "people", R"([{"Id": 1}, 5])",
         "people.json: record [1]: a record must be a JSON object"},
        {"wrong type", "people", R"([{"Id": 1}, {"Id": 2, "Price": "cheap"}])",
         "people.json: record [1]: \"Price\" must be a 32-bit integer"},
        {"wrong list type", "people", R"([{"Id": 1, "Parts": [0, "head"]}])",
         "record [0]: \"Parts\" must be a list of 32-bit integers"},
        {"repeated skin id", "people", R"([{"Id": 3}, {"Id": 4}, {"Id": 3}])",
         "people.json: record [2]: skin Id 3 is used twice"},
        {"number beyond the double range", "people", R"([{"Id": 1e999}])",
         "people.json: malformed JSON at line 1, column 9"},
        {"table of a number beyond range", "people", "[1e999]", "people.json: malformed JSON at line 1, column 2"},
    };
    for (const BadTable& c : cases) {
        SCOPED_TRACE(c.name);
        engine::test::TempDir assets("tamblewick-assets");
        if (c.table) assets.Write(std::string("Tamblewick/Config/") + c.table + ".json", c.json);
        engine::EngineConfig config = DefaultConfig();
        config.assetDir = assets.path();
        RestartEngine(config);
        // Cleared after the restart, so that the count of one error below covers the load alone.
        log().Clear();
        // Starts with one record, which lets an untouched output be told from one that was cleared
        // or filled.
        std::vector<PeopleSkinCfg> out(1);
        EXPECT_FALSE(ConfigLoader::LoadPeopleSkinCfgs(out));
        EXPECT_EQ(out.size(), 1u) << "the output is left as it was";
        // Must be an ASSERT: the message of the next check reads the first error line.
        ASSERT_EQ(log().Errors().size(), 1u);
        EXPECT_TRUE(log().ContainsError(c.fragment)) << log().Errors()[0];
    }
}

TEST_F(ConfigLoaderTest, StartUpStopsAtTheFirstTableThatFails) {
    WriteTable("people", R"([{"Id": 0, "Name": "skin_blue", "Price": 0}])");
    WriteTable("turnaward", R"([{"Id": 1, "Type": 2, "Value": 100}])");  // nameInfo is missing
    UseTempAssets();
    // An empty catalogue, so the single skin found after the load can only come from the people
    // table.
    DataManager* data = MakeManagers({});
    std::vector<LevelCfg> levels;
    std::map<int, std::vector<LevelBGCfg>> themes;
    EXPECT_FALSE(ConfigLoader::LoadStartupTables(*PrefabsManager::Instance(), *data, levels, themes));
    EXPECT_EQ(PrefabsManager::Instance()->PeopleConfigEntities.size(), 1u) << "the skins were handed over first";
    // The wheel table in the folder is present and well formed, so an empty list shows that
    // loading stopped before it.
    EXPECT_TRUE(data->TurnAwardCfgs.empty());
    EXPECT_FALSE(log().ContainsInfo("正在加载转盘宝箱配置信息")) << "the wheel table is not reached";
    EXPECT_TRUE(log().ContainsError("nameInfo.json: file not found"));
}

TEST_F(ConfigLoaderTest, OnceEveryGoodSkinIsOwnedSkinSlotsBecomeGoldSlots) {
    DataManager* data = MakeManagers();
    auto slot = [](int type, int value) {
        TurnAwardCfg c;
        c.Type = type;
        c.Value = value;
        return c;
    };
    // Two skin slots of type 0 with different values, between slots of other types that must come
    // through unchanged.
    data->SetTurnAwardCfg({slot(0, 0), slot(1, 3), slot(2, 50), slot(0, 7)});
    data->InitPlayerData();  // owns skin 0 only
    EXPECT_EQ(data->TurnAwardCfgs[0].Type, 0) << "good skins are still missing";

    // One good skin is not enough: 6 is still not owned, so a skin slot can still pay out a skin.
    data->AddSkin(5);
    EXPECT_EQ(data->TurnAwardCfgs[0].Type, 0);
    data->AddSkin(6);
    // Both skin slots turn into type 2 with value 500, whatever value they had before (0 and 7);
    // the slots {1, 3} and {2, 50} keep theirs.
    const std::vector<std::pair<int, int>> expected{{2, 500}, {1, 3}, {2, 50}, {2, 500}};
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(data->TurnAwardCfgs[i].Type, expected[i].first) << "slot " << i;
        EXPECT_EQ(data->TurnAwardCfgs[i].Value, expected[i].second) << "slot " << i;
    }
}

}  // namespace
}  // namespace Tamblewick::test
