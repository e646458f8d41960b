#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GridGraph;

// A grid map of the public benchmark format: four header lines (type octile,
// height H, width W, map), then H rows of W cells; (0, 0) is the top-left cell.
struct GridMap {
    int width = 0;
    int height = 0;
    std::vector<bool> passable;  // y * width + x
    bool Passable(int x, int y) const { return passable[static_cast<size_t>(y) * width + x]; }
};

// One problem of a scenario file.
struct GridScenarioProblem {
    int bucket = 0;
    int mapWidth = 0, mapHeight = 0;
    int startX = 0, startY = 0, goalX = 0, goalY = 0;
    double optimal = 0.0;  // listed optimal length
    int decimals = 0;      // decimals the optimum was printed with
    int line = 0;          // 1-based line in the file
    // Half a unit of the last printed decimal: how far a length may differ.
    double Tolerance() const;
};

// Reads benchmark maps and scenarios. Never throws; a failure leaves one line in
// `error` naming the file, the line and the problem.
class GridMapFile {
public:
    static bool LoadMap(const std::string& path, GridMap& out, std::string& error);
    static bool LoadScenario(const std::string& path, std::vector<GridScenarioProblem>& out, std::string& error);
    // The same from text already in memory; `name` is used in messages.
    static bool ParseMap(std::string_view text, const std::string& name, GridMap& out, std::string& error);
    static bool ParseScenario(std::string_view text, const std::string& name, std::vector<GridScenarioProblem>& out,
                              std::string& error);

    // One node per cell, node size 1. The map's top row becomes the graph's far
    // (+z) row, so the map reads as seen from above with +x right.
    static void FillGraph(const GridMap& map, GridGraph& graph);
    // Node of cell (x, y) in a graph filled by FillGraph.
    static int NodeIndex(const GridMap& map, int x, int y) { return (map.height - 1 - y) * map.width + x; }
};

}  // namespace engine
