// Path-finding throughput: A* queries on the public grid benchmark maps (read
// with the same loader as grid-bench) and the scan of a 100 × 100 grid graph.
// Figures only; nothing is asserted. Compare ratios within one run.
#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/nav/AStarSearch.h"
#include "engine/nav/GridGraph.h"
#include "engine/nav/GridMapFile.h"

namespace {

using engine::AStarSearch;
using engine::GridGraph;
using engine::GridMap;
using engine::GridMapFile;
using engine::GridScenarioProblem;

// At most this many problems per iteration, taken with a stride so every
// bucket (short to long) is represented; keeps one iteration of the big room
// map around a second.
constexpr size_t kMaxQueries = 250;

void BM_PathQuery(benchmark::State& state, const char* mapName) {
    const std::string base = std::string(TAMBLEWICK_SOURCE_DIR) + "/../shared/bench/grid/" + mapName + ".map";
    GridMap map;
    std::vector<GridScenarioProblem> problems;
    std::string error;
    if (!GridMapFile::LoadMap(base, map, error) || !GridMapFile::LoadScenario(base + ".scen", problems, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    GridGraph graph;
    GridMapFile::FillGraph(map, graph);
    AStarSearch search(graph);
    std::vector<std::pair<int, int>> queries;
    const size_t stride = problems.size() > kMaxQueries ? (problems.size() + kMaxQueries - 1) / kMaxQueries : 1;
    for (size_t i = 0; i < problems.size(); i += stride) {
        const GridScenarioProblem& p = problems[i];
        queries.emplace_back(GridMapFile::NodeIndex(map, p.startX, p.startY), GridMapFile::NodeIndex(map, p.goalX, p.goalY));
    }
    for (auto _ : state) {
        for (const auto& [start, goal] : queries) {
            const engine::PathResult r = search.Search(start, goal);
            benchmark::DoNotOptimize(r.length);
        }
    }
    const double n = static_cast<double>(queries.size());
    state.counters["queries"] = n;
    state.counters["queries/s"] = benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["s/query"] =
        benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK_CAPTURE(BM_PathQuery, arena, "arena")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PathQuery, den201d, "den201d")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PathQuery, den312d, "den312d")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PathQuery, ht_chantry, "ht_chantry")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PathQuery, lak303d, "lak303d")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PathQuery, 8room_000, "8room_000")->Unit(benchmark::kMillisecond);

// Flat ground everywhere, nothing in the way: measures the graph's own work
// (fitting, two probe calls per node, connections), not physics.
class FlatProbe : public engine::GridScanProbe {
public:
    bool Ground(const engine::Vector3& from, float, uint32_t, engine::Vector3& hit) override {
        hit = {from.x, 0.0f, from.z};
        return true;
    }
    bool Blocked(const engine::Vector3&, float, float, bool, uint32_t) override { return false; }
};

void BM_Scan100x100(benchmark::State& state) {
    GridGraph graph;
    graph.width = 100;
    graph.depth = 100;
    graph.rotation = {0, 30, 0};
    FlatProbe probe;
    for (auto _ : state) {
        graph.Scan(probe);
        benchmark::DoNotOptimize(graph.Node(0).connections);
    }
    state.counters["nodes/s"] = benchmark::Counter(100.0 * 100.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Scan100x100)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
