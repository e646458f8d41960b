// grid-bench: checks the grid path-finder against a public benchmark scenario.
//
//   grid-bench MAP SCEN [--sample N] [--quiet]
//
// Loads MAP as a grid graph (one node per cell, node size 1), solves the
// problems of SCEN (every k-th one with --sample, so that about N are solved)
// and compares each length with the listed optimum, within half a unit of the
// optimum's last printed decimal. Exit 0 when all match, 1 on a mismatch, 2 on
// bad arguments or a missing or malformed file.
//
// The listed optima were stored as 32-bit floats before printing: 100 + 96√2 =
// 235.7645020 is listed as 235.764 because its float is 235.7644958. A length
// that misses by the decimal rule but matches once stored the same way counts
// as a match; the summary says how many needed that.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/nav/AStarSearch.h"
#include "engine/nav/GridGraph.h"
#include "engine/nav/GridMapFile.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: grid-bench MAP SCEN [--sample N] [--quiet]\n");
    return 2;
}

bool InMap(const engine::GridMap& map, int x, int y) { return x >= 0 && y >= 0 && x < map.width && y < map.height; }

}  // namespace

int main(int argc, char** argv) {
    std::string mapPath, scenPath;
    long sample = 0;
    bool quiet = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--quiet") {
            quiet = true;
        } else if (arg == "--sample") {
            if (i + 1 >= argc) return Usage();
            char* end = nullptr;
            sample = std::strtol(argv[++i], &end, 10);
            if (end == argv[i] || *end != '\0' || sample <= 0) {
                std::fprintf(stderr, "grid-bench: --sample needs a positive count, got '%s'\n", argv[i]);
                return 2;
            }
        } else if (!arg.empty() && arg[0] == '-') {
            return Usage();
        } else if (mapPath.empty()) {
            mapPath = arg;
        } else if (scenPath.empty()) {
            scenPath = arg;
        } else {
            return Usage();
        }
    }
    if (mapPath.empty() || scenPath.empty()) return Usage();

    std::string error;
    engine::GridMap map;
    std::vector<engine::GridScenarioProblem> problems;
    if (!engine::GridMapFile::LoadMap(mapPath, map, error) || !engine::GridMapFile::LoadScenario(scenPath, problems, error)) {
        std::fprintf(stderr, "grid-bench: %s\n", error.c_str());
        return 2;
    }
    for (const engine::GridScenarioProblem& p : problems) {
        const char* problem = nullptr;
        if (p.mapWidth != map.width || p.mapHeight != map.height) problem = "map size differs from the map file";
        else if (!InMap(map, p.startX, p.startY) || !InMap(map, p.goalX, p.goalY)) problem = "start or goal outside the map";
        else if (!map.Passable(p.startX, p.startY) || !map.Passable(p.goalX, p.goalY)) problem = "start or goal on a blocked cell";
        if (problem != nullptr) {
            std::fprintf(stderr, "grid-bench: %s:%d: %s\n", scenPath.c_str(), p.line, problem);
            return 2;
        }
    }

    engine::GridGraph graph;
    engine::GridMapFile::FillGraph(map, graph);
    engine::AStarSearch search(graph);

    const size_t total = problems.size();
    // Every k-th problem: the buckets run from short to long, so a stride keeps all of them.
    const size_t n = static_cast<size_t>(sample);
    const size_t stride = sample > 0 && total > n ? (total + n - 1) / n : 1;
    size_t solved = 0, mismatches = 0, floatMatches = 0;
    double totalMicros = 0.0;
    const auto wallStart = std::chrono::steady_clock::now();
    if (!quiet) std::printf("bucket\toptimum\tlength\tus\n");
    for (size_t i = 0; i < total; i += stride) {
        const engine::GridScenarioProblem& p = problems[i];
        const int start = engine::GridMapFile::NodeIndex(map, p.startX, p.startY);
        const int goal = engine::GridMapFile::NodeIndex(map, p.goalX, p.goalY);
        const auto t0 = std::chrono::steady_clock::now();
        const engine::PathResult r = search.Search(start, goal);
        const auto t1 = std::chrono::steady_clock::now();
        const double micros = std::chrono::duration<double, std::micro>(t1 - t0).count();
        totalMicros += micros;
        ++solved;
        const bool complete = r.status == engine::PathStatus::Complete;
        // 1e-9 absorbs the decimal conversion of the listed text, nothing more.
        const double tolerance = p.Tolerance() + 1e-9;
        const bool exact = complete && std::fabs(r.length - p.optimal) <= tolerance;
        const bool asFloat = complete && !exact &&
                             std::fabs(static_cast<double>(static_cast<float>(r.length)) - p.optimal) <= tolerance;
        const bool match = exact || asFloat;
        if (!match) ++mismatches;
        if (asFloat) ++floatMatches;
        if (!quiet || !match) {
            std::printf("%d\t%.*f\t%.*f\t%.1f%s\n", p.bucket, p.decimals, p.optimal, p.decimals + 3, r.length, micros,
                        match ? (asFloat ? "\tfloat" : "") : (complete ? "\tMISMATCH" : "\tNO PATH"));
        }
        if (!match) std::fprintf(stderr, "grid-bench: %s:%d: length %.6f, listed %.*f\n", scenPath.c_str(), p.line, r.length,
                                 p.decimals, p.optimal);
    }
    const double wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count();
    std::printf("summary: %zu problems (of %zu), %zu mismatches (%zu matched only as 32-bit floats), "
                "%.2f us mean per query, %.1f ms total\n",
                solved, total, mismatches, floatMatches, solved > 0 ? totalMicros / static_cast<double>(solved) : 0.0, wallMs);
    return mismatches == 0 ? 0 : 1;
}
