// Path-finding throughput: A* queries on the public grid benchmark maps (read
// with the same loader as grid-bench) and the scan of a 100 × 100 grid graph,
// both against a flat stand-in world and through the real physics probe over a
// 300-box level. Figures only; nothing is asserted. Compare ratios within one run.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/nav/AStarSearch.h"
#include "engine/nav/GridGraph.h"
#include "engine/nav/GridMapFile.h"
#include "engine/nav/Pathfinder.h"
#include "engine/physics/BoxCollider.h"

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

// The level's real scan: one ground ray and one capsule overlap per node
// through physics, over a 100 × 100 floor (layer 17) with 300 wall boxes
// (layer 11) of 1..6 × 3 × 1..2 wu at random places and turns, fixed seed.
void BM_ScanPhysics100x100(benchmark::State& state) {
    engine::Log::SetEchoToStderr(false);
    engine::EngineConfig config;
    config.assetDir = TAMBLEWICK_ASSET_DIR;
    config.headless = true;
    engine::Engine eng(config);

    auto box = [](const char* name, int layer, const engine::Vector3& at, const engine::Vector3& size, float yaw) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->SetLayer(layer);
        go->transform()->SetPositionAndRotation(at, engine::Quaternion::Euler(0, yaw, 0));
        go->transform()->SetLocalScale(size);
        go->AddComponent<engine::BoxCollider>();
    };
    box("Floor", 17, {0, -0.5f, 0}, {100, 1, 100}, 0);
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> place(-48.0f, 48.0f), length(1.0f, 6.0f), thick(1.0f, 2.0f), yaw(0, 180);
    for (int i = 0; i < 300; ++i) box("Wall", 11, {place(rng), 1.5f, place(rng)}, {length(rng), 3, thick(rng)}, yaw(rng));

    engine::Pathfinder* pf = engine::GameObject::Create("A*")->AddComponent<engine::Pathfinder>();
    GridGraph& g = pf->AddGraph();
    g.width = g.depth = 100;
    g.maxClimb = 0.6f;
    g.obstacleDiameter = 1.6f;
    g.obstacleHeight = 2.0f;
    g.obstacleMask = (1u << 11) | (1u << 12);
    g.groundMask = 1u << 17;
    for (auto _ : state) {
        pf->Scan();
        benchmark::DoNotOptimize(g.Node(0).connections);
    }
    int walkable = 0;
    for (const engine::GridNode& n : g.Nodes()) walkable += n.walkable ? 1 : 0;
    state.counters["walkable"] = walkable;
    state.counters["nodes/s"] = benchmark::Counter(100.0 * 100.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ScanPhysics100x100)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
