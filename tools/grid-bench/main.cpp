// grid-bench: checks the grid path-finder against a public benchmark scenario
// and times it.
//
//   grid-bench MAP SCEN [--sample N] [--search astar|jps|both] [--runs R] [--quiet]
//
// Loads MAP as a grid graph (one node per cell, node size 1), solves the
// problems of SCEN (every k-th one with --sample, so that about N are solved)
// with plain A*, jump-point search or both (the default), and checks each
// path: every step a legal move on the map (no corner cutting), and its length
// equal to the listed optimum. Exit 0 when all match, 1 on a mismatch, 2 on
// bad arguments or a missing or malformed file.
//
// The benchmark computed its optima with √2 in single precision (1.41421354)
// and printed them with 6 significant digits: a path of a straight and b
// diagonal steps matches when a + b × 1.41421354, printed that way, reads as
// the listed value.
//
// With --runs R every problem is solved R times over; the figures are the
// median over the runs of the mean time per query.
#include <algorithm>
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

constexpr double kSqrt2Single = static_cast<double>(1.41421354f);

int Usage() {
    std::fprintf(stderr, "usage: grid-bench MAP SCEN [--sample N] [--search astar|jps|both] [--runs R] [--quiet]\n");
    return 2;
}

bool InMap(const engine::GridMap& map, int x, int y) { return x >= 0 && y >= 0 && x < map.width && y < map.height; }

bool PositiveCount(const char* text, long& out) {
    char* end = nullptr;
    out = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && out > 0;
}

// The length as the scenario files print it.
double AsListed(int straight, int diagonal) {
    char text[64];
    std::snprintf(text, sizeof text, "%g",
                  static_cast<double>(straight) + static_cast<double>(diagonal) * kSqrt2Single);
    return std::strtod(text, nullptr);
}

// Walks the node path over the map itself (not the graph's connections):
// empty when every step is legal, otherwise what is wrong. Counts the moves.
const char* CheckPath(const engine::GridMap& map, const std::vector<int>& path, int start, int goal, int& straight,
                      int& diagonal) {
    straight = diagonal = 0;
    if (path.empty() || path.front() != start || path.back() != goal) return "path does not join start and goal";
    auto cell = [&](int node, int& x, int& y) {
        x = node % map.width;
        y = map.height - 1 - node / map.width;
    };
    for (size_t i = 1; i < path.size(); ++i) {
        int ax, ay, bx, by;
        cell(path[i - 1], ax, ay);
        cell(path[i], bx, by);
        const int dx = bx - ax, dy = by - ay;
        if (std::abs(dx) > 1 || std::abs(dy) > 1 || (dx == 0 && dy == 0))
            return "path jumps between cells that do not touch";
        if (!InMap(map, bx, by) || !map.Passable(bx, by)) return "path crosses a blocked cell";
        if (dx != 0 && dy != 0) {
            if (!map.Passable(bx, ay) || !map.Passable(ax, by)) return "path cuts a corner";
            ++diagonal;
        } else {
            ++straight;
        }
    }
    return nullptr;
}

struct MethodRun {
    const char* name;
    bool jumpPoints;
};

}  // namespace

int main(int argc, char** argv) {
    std::string mapPath, scenPath;
    long sample = 0, runs = 1;
    bool quiet = false;
    std::vector<MethodRun> methods = {{"astar", false}, {"jps", true}};
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--quiet") {
            quiet = true;
        } else if (arg == "--sample" || arg == "--runs") {
            if (i + 1 >= argc) return Usage();
            long& out = arg == "--sample" ? sample : runs;
            if (!PositiveCount(argv[++i], out)) {
                std::fprintf(stderr, "grid-bench: %s needs a positive count, got '%s'\n", arg.c_str(), argv[i]);
                return 2;
            }
        } else if (arg == "--search") {
            if (i + 1 >= argc) return Usage();
            const std::string m = argv[++i];
            if (m == "astar") methods = {{"astar", false}};
            else if (m == "jps") methods = {{"jps", true}};
            else if (m != "both") {
                std::fprintf(stderr, "grid-bench: --search takes astar, jps or both, got '%s'\n", m.c_str());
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
    if (!engine::GridMapFile::LoadMap(mapPath, map, error) ||
        !engine::GridMapFile::LoadScenario(scenPath, problems, error)) {
        std::fprintf(stderr, "grid-bench: %s\n", error.c_str());
        return 2;
    }
    for (const engine::GridScenarioProblem& p : problems) {
        const char* problem = nullptr;
        if (p.mapWidth != map.width || p.mapHeight != map.height) problem = "map size differs from the map file";
        else if (!InMap(map, p.startX, p.startY) || !InMap(map, p.goalX, p.goalY))
            problem = "start or goal outside the map";
        else if (!map.Passable(p.startX, p.startY) || !map.Passable(p.goalX, p.goalY))
            problem = "start or goal on a blocked cell";
        if (problem != nullptr) {
            std::fprintf(stderr, "grid-bench: %s:%d: %s\n", scenPath.c_str(), p.line, problem);
            return 2;
        }
    }

    engine::GridGraph graph;
    engine::GridMapFile::FillGraph(map, graph);
    engine::AStarSearch search(graph);

    // Every k-th problem: the buckets run from short to long, so a stride keeps all of them.
    const size_t total = problems.size();
    const size_t n = static_cast<size_t>(sample);
    const size_t stride = sample > 0 && total > n ? (total + n - 1) / n : 1;
    std::vector<size_t> chosen;
    for (size_t i = 0; i < total; i += stride) chosen.push_back(i);
    const double count = static_cast<double>(chosen.size());

    size_t mismatches = 0;
    for (const MethodRun& method : methods) {
        search.allowJumpPoints = method.jumpPoints;
        std::vector<double> runMeans;
        size_t methodMismatches = 0;
        double expanded = 0.0, wallMs = 0.0;
        for (long run = 0; run < runs; ++run) {
            const bool report = run == 0;
            if (report && !quiet) std::printf("%s\tbucket\toptimum\tlength\tus\texpanded\n", method.name);
            double micros = 0.0;
            const auto wallStart = std::chrono::steady_clock::now();
            for (size_t i : chosen) {
                const engine::GridScenarioProblem& p = problems[i];
                const int start = engine::GridMapFile::NodeIndex(map, p.startX, p.startY);
                const int goal = engine::GridMapFile::NodeIndex(map, p.goalX, p.goalY);
                const auto t0 = std::chrono::steady_clock::now();
                const engine::PathResult r = search.Search(start, goal);
                const auto t1 = std::chrono::steady_clock::now();
                const double us = std::chrono::duration<double, std::micro>(t1 - t0).count();
                micros += us;
                if (!report) continue;
                expanded += r.expanded;
                int straight = 0, diagonal = 0;
                const char* fault = r.status == engine::PathStatus::Complete
                                        ? CheckPath(map, search.NodePath(), start, goal, straight, diagonal)
                                        : "no path found";
                const double listed = fault ? 0.0 : AsListed(straight, diagonal);
                const bool match = !fault && listed == p.optimal;
                if (!match) ++methodMismatches;
                if (!quiet || !match)
                    std::printf("%s\t%d\t%.*f\t%.*f\t%.1f\t%d%s\n", method.name, p.bucket, p.decimals, p.optimal,
                                p.decimals + 3, r.length, us, r.expanded, match ? "" : "\tMISMATCH");
                if (fault)
                    std::fprintf(stderr, "grid-bench: %s:%d: %s: %s\n", scenPath.c_str(), p.line, method.name, fault);
                else if (!match)
                    std::fprintf(stderr, "grid-bench: %s:%d: %s: %d straight + %d diagonal steps = %g, listed %.*f\n",
                                 scenPath.c_str(), p.line, method.name, straight, diagonal, listed, p.decimals,
                                 p.optimal);
            }
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count();
            if (report) wallMs = ms;
            runMeans.push_back(count > 0 ? micros / count : 0.0);
        }
        std::sort(runMeans.begin(), runMeans.end());
        const double median = runMeans[runMeans.size() / 2];
        std::printf(
            "summary %s: %zu problems (of %zu), %zu mismatches, %.3f us mean per query (median of %ld runs), "
            "%.1f nodes expanded mean, %.1f ms first run\n",
            method.name, chosen.size(), total, methodMismatches, median, runs, count > 0 ? expanded / count : 0.0,
            wallMs);
        mismatches += methodMismatches;
    }
    return mismatches == 0 ? 0 : 1;
}
