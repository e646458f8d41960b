/*
 * Feeds short map and scenario texts to the GridMapFile parsers and checks the parsed values, the
 * graph built from a map, and the errors for bad input. A map goes from ParseMap into a GridMap,
 * then through FillGraph into a GridGraph that AStarSearch can search, with NodeIndex translating
 * map cells to node indices. Failures come back as a false result plus an error string starting
 * with the file name, so most tests need no files on disk.
 */
#include "engine/nav/GridMapFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/nav/AStarSearch.h"
#include "engine/nav/GridGraph.h"

namespace engine {
namespace {

const char* kMap =
    "type octile\n"
    "height 3\n"
    "width 4\n"
    "map\n"
    ".G@T\r\n"  // Windows line ends are fine
    "...S\n"
    "WO..\n";

TEST(GridMapFile, MapCellsAndGraphLayout) {
    GridMap map;
    std::string error;
    ASSERT_TRUE(GridMapFile::ParseMap(kMap, "tiny.map", map, error)) << error;
    EXPECT_EQ(map.width, 4);
    EXPECT_EQ(map.height, 3);
    const char* rows[] = {".G@T", "...S", "WO.."};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            // G and S count as open ground like the dot; the other letters in this map, @, T, W
            // and O, block.
            const char c = rows[y][x];
            EXPECT_EQ(map.Passable(x, y), c == '.' || c == 'G' || c == 'S') << x << "," << y;
        }

    GridGraph g;
    GridMapFile::FillGraph(map, g);
    ASSERT_EQ(g.NodeCount(), 12);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(g.Node(GridMapFile::NodeIndex(map, x, y)).walkable, map.Passable(x, y));
    // The map's top-left cell is the graph's far-left node.
    EXPECT_EQ(GridMapFile::NodeIndex(map, 0, 0), g.Node(0, 2).index);

    AStarSearch search(g);
    // Map y grows downwards while graph z grows upwards, so with height 3 the goal row y = 2 is
    // graph row z = 0. Passing raw coordinates to Node would flip the map.
    const PathResult r = search.Search(GridMapFile::NodeIndex(map, 0, 0), GridMapFile::NodeIndex(map, 3, 2));
    EXPECT_EQ(r.status, PathStatus::Complete);
    // (0,0) -> (1,1) -> (2,1) -> (3,2): the diagonal (1,1) -> (2,2) would cut the O.
    EXPECT_NEAR(r.length, 1.0 + 2.0 * std::sqrt(2.0), 1e-12);
}

TEST(GridMapFile, ScenarioRowsAndTolerance) {
    const char* text =
        "version 1\n"
        "0\tmaps/dao/tiny.map\t4\t3\t0\t0\t3\t2\t4\n"
        "\n"
        "1\tmaps/dao/tiny.map\t4\t3\t3\t0\t0\t1\t3.41421\n";
    std::vector<GridScenarioProblem> problems;
    std::string error;
    ASSERT_TRUE(GridMapFile::ParseScenario(text, "tiny.map.scen", problems, error)) << error;
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0].line, 2);
    EXPECT_EQ(problems[0].decimals, 0);
    // The tolerance is half a unit in the last written decimal: "4" has none, giving 0.5, and
    // "3.41421" has five, giving 0.5 / 100000 = 0.000005.
    EXPECT_DOUBLE_EQ(problems[0].Tolerance(), 0.5);
    EXPECT_EQ(problems[1].line, 4);
    EXPECT_EQ(problems[1].bucket, 1);
    EXPECT_EQ(problems[1].startX, 3);
    EXPECT_EQ(problems[1].goalY, 1);
    EXPECT_DOUBLE_EQ(problems[1].optimal, 3.41421);
    EXPECT_EQ(problems[1].decimals, 5);
    EXPECT_NEAR(problems[1].Tolerance(), 0.000005, 1e-15);
}

TEST(GridMapFile, MalformedFilesNameFileAndLine) {
    struct Case {
        bool scenario;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {false, "", "bad.txt:0: expected 'type octile'"},
        {false, "type octile\nheight 2\nwidth x\nmap\n..\n..\n", "bad.txt:3: expected 'height N' or 'width N'"},
        {false, "type octile\nheight 2\nwidth 2\nmap\n..\n", "bad.txt:5: map has 1 rows, header says 2"},
        {false, "type lS\nheight 3708\nwidth 3700000\nmap\n@@\n",
         "bad.txt:4: header says 3700000 x 3708 cells, more than the file holds"},
        {false, "type octile\nheight 2\nwidth 2\nmap\n..\n...\n", "bad.txt:6: row has 3 cells, header says 2"},
        {false, "type octile\nheight 2\nwidth 2\nnap\n..\n..\n", "bad.txt:4: expected 'map'"},
        {false, "type octile\nheight 2\nwidth 2\nmap\n..\n.?\n", "bad.txt:6: unknown cell '?' in column 2"},
        {false, "type octile\nheight 1\nwidth 2\nmap\n..\n..\n", "bad.txt:6: text after the last map row"},
        {true, "version 1\n0\tm.map\t4\t3\t0\t0\t3\t2\n", "bad.txt:2: expected 9 tab-separated fields, found 8"},
        {true, "version 1\n0\tm.map\t4\t3\t0\t0\t3\t2\t4\n0\tm.map\t4\t3\t0\tzero\t3\t2\t4\n",
         "bad.txt:3: a field is not a number"},
        {true, "version 1\n0\tm.map\t4\t3\t0\t0\t3\t2\t1.5x\n", "bad.txt:2: a field is not a number"},
        {true, "0\tm.map\t4\t3\t0\t0\t3\t2\t4\n", "bad.txt:1: expected 'version 1'"},
    };
    for (const Case& c : cases) {
        std::string error;
        bool ok;
        if (c.scenario) {
            std::vector<GridScenarioProblem> problems;
            ok = GridMapFile::ParseScenario(c.text, "bad.txt", problems, error);
            // One case has a good row before the bad one, so rows already parsed must not reach
            // the caller.
            EXPECT_TRUE(problems.empty());
        } else {
            GridMap map;
            ok = GridMapFile::ParseMap(c.text, "bad.txt", map, error);
            // Several cases fail after a valid width was read, yet the map must still look empty.
            EXPECT_EQ(map.width, 0);
        }
        EXPECT_FALSE(ok) << c.text;
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test.
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << "got: " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

TEST(GridMapFile, MissingFileIsNamed) {
    GridMap map;
    std::vector<GridScenarioProblem> problems;
    std::string error;
    const std::string path = std::string(TAMBLEWICK_BINARY_DIR) + "/no-such-dir/none.map";
    EXPECT_FALSE(GridMapFile::LoadMap(path, map, error));
    EXPECT_EQ(error, path + ": cannot open file");
    EXPECT_FALSE(GridMapFile::LoadScenario(path + ".scen", problems, error));
    EXPECT_EQ(error, path + ".scen: cannot open file");
}

}  // namespace
}  // namespace engine
