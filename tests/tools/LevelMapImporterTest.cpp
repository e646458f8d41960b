#include "tools/level-import/LevelMapImporter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace Tamblewick {
namespace {

using Json = LevelMapImporter::Json;

const Json& GroupOf(const Json& root, const std::string& name) {
    for (const Json& child : root["children"])
        if (child["name"] == name) return child;
    static const Json missing;
    ADD_FAILURE() << "no group " << name;
    return missing;
}

// 16 x 14 cells, cell 1: cell centres at x = col - 7.5, z = 6.5 - row.
// A 6-long wall in row 1 with a 1-wide wall below its left end (a T), a 2x2
// pillar, a low wall, 3-wide doorways in a horizontal ('-') and a vertical
// ('|') wall, each item once, a 2-cell pool and one teleport pair.
const char* kMap =
    "name: Tiny\n"
    "idea: every piece once\n"
    "cell: 1\n"
    "\n"
    "OOOOOOOOOOOOOOOO\n"   // row 0 (line 5)
    "O.######.......O\n"   // 1
    "O.#.......##...O\n"   // 2
    "O.#...P...##...O\n"   // 3
    "O.#............O\n"   // 4
    "O..*.......S...O\n"   // 5
    "O..............O\n"   // 6
    "O####---#......O\n"   // 7
    "O.g.B.....#..1.O\n"   // 8
    "O.w.k.h...|....O\n"   // 9
    "O.A.I.T...|....O\n"   // 10
    "O1.~~.===.|..h.O\n"   // 11
    "O.........#....O\n"   // 12
    "OOOOOOOOOOOOOOOO\n";  // 13

TEST(LevelMapImporter, BuildsTheGroupsOfATinyMap) {
    LevelMapImporter im;
    ASSERT_TRUE(im.Load(kMap, "tiny.txt")) << im.Error();
    const Json& t = im.Template();
    EXPECT_EQ(t["name"], "Tiny");
    EXPECT_EQ(t["components"][0]["type"], "LevelController");

    std::vector<std::string> names;
    for (const Json& g : t["children"]) names.push_back(g["name"]);
    const std::vector<std::string> expected = {
        "ScanPoints",    "PeopleObjs",    "DoorObjs", "GoldObjs",     "GoldBrickObjs",
        "WaterSpotObjs", "WaterPoolObjs", "KeyObjs",  "TeleportObjs", "AccObjs",
        "InvisibleObjs", "ThroughObjs",   "WallObjs", "FloorObjs",    "A*"};
    EXPECT_EQ(names, expected);
    // Walls and floors are static geometry, merged by the renderer.
    for (const char* g : {"WallObjs", "FloorObjs"})
        EXPECT_EQ(GroupOf(t, g)["components"][0]["type"], "StaticBatchRoot") << g;

    struct Count {
        const char* group;
        int n;
    } counts[] = {{"ScanPoints", 1},    {"PeopleObjs", 4},    {"DoorObjs", 2},      {"GoldObjs", 1},
                  {"GoldBrickObjs", 1}, {"WaterSpotObjs", 1}, {"WaterPoolObjs", 1}, {"KeyObjs", 1},
                  {"TeleportObjs", 1},  {"AccObjs", 1},       {"InvisibleObjs", 1}, {"ThroughObjs", 1}};
    for (const Count& c : counts) EXPECT_EQ(im.GroupCount(c.group), c.n) << c.group;

    // Player first, then the designated seeker, then hiders in map order; cells map to x right, z far.
    const Json& people = GroupOf(t, "PeopleObjs")["children"];
    EXPECT_EQ(people[0]["name"], "Player");
    EXPECT_EQ(people[0]["position"], Json::array({-1.5, 0.0, 3.5}));
    EXPECT_EQ(people[1]["name"], "Seeker");
    EXPECT_EQ(people[1]["position"], Json::array({3.5, 0.0, 1.5}));
    EXPECT_EQ(people[2]["name"], "People");
    EXPECT_EQ(people[2]["position"], Json::array({-1.5, 0.0, -2.5}));
    EXPECT_EQ(people[3]["position"], Json::array({5.5, 0.0, -4.5}));
    EXPECT_EQ(people[0]["template"], "Tamblewick/Prefabs/Role/Role");
    // Characters face the middle: the player is left of and beyond it, so it looks toward +x and -z.
    double yaw = people[0]["rotation"][1];
    EXPECT_GT(yaw, 90.0);
    EXPECT_LT(yaw, 180.0);

    EXPECT_EQ(GroupOf(t, "ScanPoints")["children"][0]["position"], Json::array({-4.5, 1.0, 1.5}));
    EXPECT_EQ(GroupOf(t, "GoldObjs")["children"][0],
              Json({{"template", "Tamblewick/Prefabs/Item/Gold"}, {"position", Json::array({-5.5, 0.0, -1.5})}}));

    const Json& pair = GroupOf(t, "TeleportObjs")["children"][0];
    EXPECT_EQ(pair["name"], "TeleportPair1");
    ASSERT_EQ(pair["children"].size(), 2u);
    EXPECT_EQ(pair["children"][0]["template"], "Tamblewick/Prefabs/Item/Teleport");

    const Json& pool = GroupOf(t, "WaterPoolObjs")["children"][0];
    EXPECT_EQ(pool["position"], Json::array({-4.0, 0.0, -4.5}));
    EXPECT_EQ(pool["scale"], Json::array({2.0, 1.0, 1.0}));

    // The whole map has floor: one slab, top at 0.
    const Json& floors = GroupOf(t, "FloorObjs")["children"];
    ASSERT_EQ(floors.size(), 1u);
    EXPECT_EQ(floors[0]["position"], Json::array({0.0, -0.1, 0.0}));
    EXPECT_EQ(floors[0]["scale"], Json::array({16.0, 0.2, 14.0}));
    EXPECT_EQ(floors[0]["layer"], 17);

    const Json& graph = GroupOf(t, "A*")["components"][0]["graphs"][0];
    EXPECT_EQ(graph["width"], 20);
    EXPECT_EQ(graph["depth"], 18);
    EXPECT_EQ(graph["obstacleMask"], 6144);
    EXPECT_EQ(graph["groundMask"], 131072);
    EXPECT_TRUE(im.Warnings().size() > 0);  // far too few of everything for a real level
}

TEST(LevelMapImporter, MergesWallRunsIntoScaledBoxes) {
    LevelMapImporter im;
    ASSERT_TRUE(im.Load(kMap, "tiny.txt")) << im.Error();
    struct Box {
        double x, z, sx, sz, h;
        int layer;
    };
    std::vector<Box> walls;
    for (const Json& w : GroupOf(im.Template(), "WallObjs")["children"]) {
        const Json& p = w["position"];
        const Json& s = w["scale"];
        EXPECT_DOUBLE_EQ(p[1].get<double>(), s[1].get<double>() / 2) << "walls stand on the floor";
        EXPECT_EQ(w["components"][0]["materials"][0], "Tamblewick/Materials/build/wall/wall_brick");
        walls.push_back({p[0], p[2], s[0], s[2], s[1], w["layer"]});
    }
    auto has = [&](double x, double z, double sx, double sz, double h, int layer) {
        for (const Box& b : walls)
            if (b.x == x && b.z == z && b.sx == sx && b.sz == sz && b.h == h && b.layer == layer) return true;
        return false;
    };
    EXPECT_TRUE(has(-3.0, 5.5, 6.0, 1.0, 3.0, 11)) << "row 1 run of 6";
    EXPECT_TRUE(has(-5.5, 3.5, 1.0, 3.0, 3.0, 11)) << "the rest of the T: rows 2-4 of column 2";
    EXPECT_TRUE(has(3.0, 4.0, 2.0, 2.0, 3.0, 11)) << "2x2 pillar as one box";
    EXPECT_TRUE(has(-5.0, -0.5, 4.0, 1.0, 3.0, 11)) << "wall left of the '-' doorway";
    EXPECT_TRUE(has(0.5, -0.5, 1.0, 1.0, 3.0, 11)) << "one cell right of the doorway";
    EXPECT_TRUE(has(2.5, -1.5, 1.0, 1.0, 3.0, 11)) << "cap above the '|' doorway";
    EXPECT_TRUE(has(2.5, -5.5, 1.0, 1.0, 3.0, 11)) << "cap below the '|' doorway";
    EXPECT_TRUE(has(-0.5, -4.5, 3.0, 1.0, 1.5, 11)) << "low wall";
    EXPECT_TRUE(has(0.0, 6.5, 16.0, 1.0, 3.0, 12)) << "outer wall, far side";
    EXPECT_TRUE(has(0.0, -6.5, 16.0, 1.0, 3.0, 12)) << "outer wall, near side";
    EXPECT_TRUE(has(-7.5, 0.0, 1.0, 12.0, 3.0, 12)) << "outer wall, left, between the long runs";
    EXPECT_TRUE(has(7.5, 0.0, 1.0, 12.0, 3.0, 12)) << "outer wall, right";
    EXPECT_EQ(walls.size(), 12u);
}

TEST(LevelMapImporter, DoorsSpanTheirDoorwayTurnedToTheWall) {
    LevelMapImporter im;
    ASSERT_TRUE(im.Load(kMap, "tiny.txt")) << im.Error();
    const Json& doors = GroupOf(im.Template(), "DoorObjs")["children"];
    ASSERT_EQ(doors.size(), 2u);
    const Json& across = doors[0];  // '-' in row 7, columns 5-7
    EXPECT_EQ(across["layer"], 10);
    EXPECT_FALSE(across.contains("rotation"));
    EXPECT_EQ(across["position"], Json::array({-1.5, 1.4, -0.5}));
    EXPECT_EQ(across["scale"], Json::array({2.9, 2.6, 0.2}));
    const Json& upright = doors[1];  // '|' in column 10, rows 9-11
    EXPECT_EQ(upright["rotation"], Json::array({0.0, 90.0, 0.0}));
    EXPECT_EQ(upright["position"], Json::array({2.5, 1.4, -3.5}));
    EXPECT_EQ(upright["scale"], Json::array({2.9, 2.6, 0.2}));
    std::vector<std::string> types;
    for (const Json& c : upright["components"]) types.push_back(c["type"]);
    EXPECT_EQ(types,
              (std::vector<std::string>{"Rigidbody", "BoxCollider", "HingeJoint", "DoorController", "MeshRenderer"}));
    EXPECT_EQ(upright["components"][2]["anchor"], Json::array({-0.5, 0.0, 0.0}));
}

// Each slope's top face must start on the floor at its low end and meet the platform's top
// at its high end, whichever way it rises; checked with the engine's own rotation.
TEST(LevelMapImporter, SlopesRiseFromTheFloorToThePlatformTop) {
    // All four directions; cell edges at x = col - 8, z = 7.5 - row.
    const char* map =
        "name: Slopes\n"
        "OOOOOOOOOOOOOOOO\n"  // 0
        "O...vv.........O\n"  // 1  'v' rises toward -z to the platform in row 3: edge z = 4.5
        "O...vv.........O\n"  // 2
        "O...^^.........O\n"  // 3
        "O..............O\n"  // 4
        "O.>>^^..^^<<...O\n"  // 5  '>' meets x = -4, '<' meets x = 2
        "O.>>^^..^^<<...O\n"  // 6
        "O..............O\n"  // 7
        "O.......^^.....O\n"  // 8
        "O.......nn.....O\n"  // 9  'n' rises toward +z to row 8: edge z = -1.5
        "O.......nn.....O\n"  // 10
        "O..............O\n"  // 11
        "O..P...S.....h.O\n"  // 12
        "O..............O\n"  // 13
        "OOOOOOOOOOOOOOOO\n";
    LevelMapImporter im;
    ASSERT_TRUE(im.Load(map, "slopes.txt")) << im.Error();
    int seen = 0;
    for (const Json& w : GroupOf(im.Template(), "WallObjs")["children"]) {
        if (w["name"] != "Slope") continue;
        ++seen;
        EXPECT_EQ(w["layer"], 17);
        EXPECT_EQ(w["components"][2]["type"], "LevelSlope");
        const Json& p = w["position"];
        const Json& s = w["scale"];
        const Json& r = w["rotation"];
        engine::Quaternion q = engine::Quaternion::Euler(r[0].get<float>(), r[1].get<float>(), r[2].get<float>());
        engine::Vector3 pos(p[0].get<float>(), p[1].get<float>(), p[2].get<float>());
        const bool alongX = r[2].get<double>() != 0.0;  // x-rising slabs turn about z
        // The two ends of the top face, along the slab's long axis.
        engine::Vector3 ends[2];
        for (int e = 0; e < 2; ++e) {
            float sign = e == 0 ? -0.5f : 0.5f;
            engine::Vector3 local = alongX ? engine::Vector3(sign * s[0].get<float>(), 0.5f * s[1].get<float>(), 0)
                                           : engine::Vector3(0, 0.5f * s[1].get<float>(), sign * s[2].get<float>());
            ends[e] = pos + q * local;
        }
        const engine::Vector3& low = ends[0].y < ends[1].y ? ends[0] : ends[1];
        const engine::Vector3& high = ends[0].y < ends[1].y ? ends[1] : ends[0];
        EXPECT_NEAR(low.y, 0.0, 1e-3);
        EXPECT_NEAR(high.y, 1.0, 1e-3);
        // Two cells of run, straight up the slope, ending on the platform's edge.
        const double run = alongX ? high.x - low.x : high.z - low.z;
        EXPECT_NEAR(std::abs(run), 2.0, 1e-3);
        EXPECT_NEAR(alongX ? high.z - low.z : high.x - low.x, 0.0, 1e-3);
        const double edge = alongX ? high.x : high.z;
        const double edges[] = {-4.0, 2.0, 4.5, -1.5};
        bool onEdge = false;
        for (double e : edges) onEdge |= std::abs(edge - e) < 1e-3;
        EXPECT_TRUE(onEdge) << "high end at " << edge;
    }
    EXPECT_EQ(seen, 4);
    // Platforms: solid from the floor's underside to the top at 1, walked on, in the walls' material.
    int platforms = 0;
    for (const Json& f : GroupOf(im.Template(), "WallObjs")["children"]) {
        if (f["name"] != "Platform") continue;
        ++platforms;
        EXPECT_EQ(f["layer"], 17);
        EXPECT_EQ(f["components"][0]["materials"][0], "Tamblewick/Materials/build/wall/wall_brick");
        EXPECT_NEAR(f["position"][1].get<double>() + f["scale"][1].get<double>() / 2, 1.0, 1e-9);
        EXPECT_NEAR(f["position"][1].get<double>() - f["scale"][1].get<double>() / 2, -0.2, 1e-9);
    }
    EXPECT_GT(platforms, 0);
    for (const Json& f : GroupOf(im.Template(), "FloorObjs")["children"]) EXPECT_EQ(f["name"], "Floor");
}

TEST(LevelMapImporter, BadMapsGiveOneErrorNamingFileRowAndColumn) {
    // A valid 9 x 7 room; each case changes it. Grid row r is file line r + 2.
    const std::string head = "name: Bad\n";
    const std::vector<std::string> good = {
        "OOOOOOOOO",  // line 2
        "O.......O",  // 3
        "O.P.S.h.O",  // 4
        "O.......O",  // 5
        "O.......O",  // 6
        "O.......O",  // 7
        "OOOOOOOOO",  // 8
    };
    struct Case {
        const char* what;
        int row;
        const char* line;   // replaces grid row `row`
        const char* where;  // expected "file:line:column:"
        const char* words;  // part of the message
    };
    const Case cases[] = {
        {"unknown character", 3, "O..x....O", "bad.txt:5:4:", "unknown character 'x'"},
        {"short row", 3, "O......O", "bad.txt:5:9:", "row has 8 characters"},
        {"long row", 3, "O........O", "bad.txt:5:10:", "row has 10 characters"},
        {"teleport once", 5, "O.1.....O", "bad.txt:7:3:", "no partner"},
        {"teleport three times", 5, "O.1.1.1.O", "bad.txt:7:7:", "third time"},
        {"no hider", 2, "O.P.S...O", "bad.txt:2:1:", "no 'h'"},
        {"two players", 2, "O.P.P.h.O", "bad.txt:4:5:", "second 'P'"},
        {"gap in the outer wall", 6, "OOOO.OOOO", "bad.txt:8:5:", "outside the outer wall"},
        {"character touching a wall", 1, "O#......O", "bad.txt:4:3:", "needs 1 cell"},
        {"narrow door", 5, "O#--####O", "bad.txt:7:3:", "doorways need at least 3"},
        {"door without walls", 5, "O..---..O", "bad.txt:7:4:", "wall at both ends"},
        {"slope to nowhere", 5, "O..>>...O", "bad.txt:7:4:", "platform"},
        {"steep slope", 5, "O..>^...O", "bad.txt:7:4:", "needs at least 2 wu"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> grid = good;
        grid[c.row] = c.line;
        std::string text = head;
        for (const auto& g : grid) text += g + "\n";
        LevelMapImporter im;
        EXPECT_FALSE(im.Load(text, "bad.txt")) << c.what;
        EXPECT_EQ(im.Error().rfind(c.where, 0), 0u) << c.what << ": " << im.Error();
        EXPECT_NE(im.Error().find(c.words), std::string::npos) << c.what << ": " << im.Error();
        EXPECT_EQ(im.Error().find('\n'), std::string::npos) << c.what;
    }

    // Header problems name their own line.
    const struct {
        const char* text;
        const char* where;
        const char* words;
    } headers[] = {
        {"name: Bad\nsize: 3\nOOO\n", "bad.txt:2:1:", "unknown header 'size'"},
        {"name: Bad\ncell: zero\nOOO\n", "bad.txt:2:7:", "cell must be a number"},
        {"cell: 1\nOOO\n", "bad.txt:2:1:", "no 'name:'"},
        {"name: Bad\n\n", "bad.txt:", "no grid"},
        {"name: Bad\naward: maybe\nOOO\n", "bad.txt:2:8:", "award must be yes or no"},
        {"name: Bad\naward: yes\nOOOOOOO\nO.....O\nO.h.k.O\nO.....O\nOOOOOOO\n",
         "bad.txt:5:5:", "'k' on the award level"},
    };
    for (const auto& h : headers) {
        LevelMapImporter im;
        EXPECT_FALSE(im.Load(h.text, "bad.txt")) << h.text;
        EXPECT_EQ(im.Error().rfind(h.where, 0), 0u) << im.Error();
        EXPECT_NE(im.Error().find(h.words), std::string::npos) << im.Error();
    }

    // The untouched room imports.
    std::string text = head;
    for (const auto& g : good) text += g + "\n";
    LevelMapImporter im;
    EXPECT_TRUE(im.Load(text, "bad.txt")) << im.Error();
}

TEST(LevelMapImporter, WarnsAboutPlacesThePlayerCannotWalkTo) {
    // The gold sits in a pocket sealed off by an inner wall ring.
    const char* map =
        "name: Pocket\n"
        "OOOOOOOOOOO\n"
        "O.........O\n"
        "O.P.S.h...O\n"
        "O.........O\n"
        "O.....###.O\n"
        "O.....#g#.O\n"
        "O.....###.O\n"
        "OOOOOOOOOOO\n";
    LevelMapImporter im;
    ASSERT_TRUE(im.Load(map, "pocket.txt")) << im.Error();
    bool found = false;
    for (const std::string& w : im.Warnings())
        found |= w.rfind("pocket.txt:7:8: warning:", 0) == 0 && w.find("cannot be reached") != std::string::npos;
    EXPECT_TRUE(found);
}

TEST(LevelMapImporter, PlayerAndSeekerStartsAreOptional) {
    // Without 'P' the walk starts at the first start in map order; the sealed hider is reported.
    const char* map =
        "name: Open\n"
        "OOOOOOOOOOOOO\n"
        "O...........O\n"
        "O.h.h.......O\n"
        "O...........O\n"
        "O......#####O\n"
        "O......#...#O\n"
        "O......#.h.#O\n"
        "O......#...#O\n"
        "OOOOOOOOOOOOO\n";
    LevelMapImporter im;
    ASSERT_TRUE(im.Load(map, "open.txt")) << im.Error();
    for (const Json& person : GroupOf(im.Template(), "PeopleObjs")["children"]) EXPECT_EQ(person["name"], "People");
    bool sealed = false;
    for (const std::string& w : im.Warnings())
        sealed |= w.rfind("open.txt:8:10: warning:", 0) == 0 && w.find("cannot walk to") != std::string::npos;
    EXPECT_TRUE(sealed);
}

// ---------------------------------------------------------------- the shipped maps

std::string ReadText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every level record and the award level has a map that imports cleanly, holds what the record
// keeps, and matches the committed template (so a map edit without re-running the tool shows).
TEST(LevelMapImporter, ShippedMapsCoverTheLevelTableAndMatchTheirTemplates) {
    const std::filesystem::path assets = TAMBLEWICK_ASSET_DIR;
    Json records = Json::parse(ReadText(assets / "Tamblewick/Config/level.json"), nullptr, false);
    ASSERT_TRUE(records.is_array()) << "level.json";
    records.push_back({{"Name", "reward"}, {"DoorNum", 0}, {"GoldNum", 99}, {"GoldBrickNum", 1}, {"WaterNum", 0}});
    for (const Json& rec : records) {
        const std::string name = rec["Name"];
        SCOPED_TRACE(name);
        LevelMapImporter im;
        ASSERT_TRUE(im.LoadFile(assets / "Tamblewick/LevelMaps" / (name + ".txt"))) << im.Error();
        EXPECT_EQ(im.Name(), name);
        for (const std::string& w : im.Warnings()) ADD_FAILURE() << w;
        EXPECT_GE(im.GroupCount("DoorObjs"), rec["DoorNum"].get<int>());
        // 99 keeps every coin the template has: then the guide's least number of coins.
        const int gold = rec["GoldNum"].get<int>();
        EXPECT_GE(im.GroupCount("GoldObjs"), gold == 99 ? 8 : gold);
        EXPECT_GE(im.GroupCount("GoldBrickObjs"), rec["GoldBrickNum"].get<int>());
        EXPECT_GE(im.GroupCount("WaterSpotObjs"), rec["WaterNum"].get<int>());
        EXPECT_GE(im.GroupCount("PeopleObjs"), 6);
        const std::string committed = ReadText(assets / "Tamblewick/Prefabs/Level" / (name + ".json"));
        EXPECT_TRUE(committed == LevelMapImporter::Format(im.Template()))
            << "Prefabs/Level/" << name << ".json is not the import of its map: run level-import";
    }
}

}  // namespace
}  // namespace Tamblewick
