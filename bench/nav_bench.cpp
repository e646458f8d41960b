// Path-finding throughput: queries on the public grid benchmark maps (read
// with the same loader as grid-bench) with plain A* and with jump points, the
// path service's work per physics step with eight characters re-planning, and
// the scan of a 100 × 100 grid graph, both against a flat stand-in world and
// through the real physics probe over a 300-box level. Figures only; nothing is
// asserted. Compare ratios within one run.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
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
#include "engine/nav/PathRequester.h"
#include "engine/nav/PathService.h"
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

void BM_PathQuery(benchmark::State& state, const char* mapName, bool jumpPoints) {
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
    search.allowJumpPoints = jumpPoints;
    std::vector<std::pair<int, int>> queries;
    const size_t stride = problems.size() > kMaxQueries ? (problems.size() + kMaxQueries - 1) / kMaxQueries : 1;
    for (size_t i = 0; i < problems.size(); i += stride) {
        const GridScenarioProblem& p = problems[i];
        queries.emplace_back(GridMapFile::NodeIndex(map, p.startX, p.startY),
                             GridMapFile::NodeIndex(map, p.goalX, p.goalY));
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
BENCHMARK_CAPTURE(BM_PathQuery, astar_arena, "arena", false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PathQuery, astar_den201d, "den201d", false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PathQuery, astar_den312d, "den312d", false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PathQuery, astar_ht_chantry, "ht_chantry", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PathQuery, astar_lak303d, "lak303d", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PathQuery, astar_8room_000, "8room_000", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PathQuery, jps_arena, "arena", true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PathQuery, jps_den201d, "den201d", true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PathQuery, jps_den312d, "den312d", true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PathQuery, jps_ht_chantry, "ht_chantry", true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PathQuery, jps_lak303d, "lak303d", true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PathQuery, jps_8room_000, "8room_000", true)->Unit(benchmark::kMicrosecond);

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
    for (int i = 0; i < 300; ++i)
        box("Wall", 11, {place(rng), 1.5f, place(rng)}, {length(rng), 3, thick(rng)}, yaw(rng));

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

// A level-sized graph without physics: 84 × 84 nodes (about 7,000), 70 wall
// blocks of 1..6 × 1..2 cells at seeded places, and a walled room in one corner
// that nothing outside reaches. "Stepped" adds a platform 1 wu high, above the
// climb limit, so the graph is not uniform and searches use plain A*.
class LevelProbe : public engine::GridScanProbe {
public:
    static constexpr int kSize = 84;
    explicit LevelProbe(bool stepped) : stepped_(stepped), blocked_(kSize * kSize, false) {
        std::mt19937 rng(5);
        for (int i = 0; i < 70; ++i) {
            const int w = 1 + static_cast<int>(rng() % 6), d = 1 + static_cast<int>(rng() % 2);
            const int x0 = static_cast<int>(rng() % (kSize - 8)), z0 = static_cast<int>(rng() % (kSize - 8));
            const bool turn = rng() % 2 == 0;
            for (int a = 0; a < w; ++a)
                for (int b = 0; b < d; ++b) Block(x0 + (turn ? b : a), z0 + (turn ? a : b));
        }
        for (int k = kRoom; k <= kRoom + 12; ++k) {
            Block(k, kRoom);
            Block(k, kRoom + 12);
            Block(kRoom, k);
            Block(kRoom + 12, k);
        }
    }
    static constexpr int kRoom = 68;  // the sealed room spans cells kRoom..kRoom + 12 on both axes

    bool Ground(const engine::Vector3& from, float, uint32_t, engine::Vector3& hit) override {
        const int x = Cell(from.x), z = Cell(from.z);
        hit = {from.x, stepped_ && x >= 20 && x < 32 && z >= 20 && z < 32 ? 1.0f : 0.0f, from.z};
        return true;
    }
    bool Blocked(const engine::Vector3& foot, float, float, bool, uint32_t) override {
        return blocked_[static_cast<size_t>(Cell(foot.z) * kSize + Cell(foot.x))];
    }
    static engine::Vector3 World(int x, int z) {
        return {static_cast<float>(x - kSize / 2) + 0.5f, 0.0f, static_cast<float>(z - kSize / 2) + 0.5f};
    }

private:
    static int Cell(float v) { return std::clamp(static_cast<int>(std::floor(v + kSize / 2)), 0, kSize - 1); }
    void Block(int x, int z) {
        if (x >= 0 && z >= 0 && x < kSize && z < kSize) blocked_[static_cast<size_t>(z * kSize + x)] = true;
    }
    bool stepped_;
    std::vector<bool> blocked_;
};

// Eight characters re-planning as soon as each result arrives, between random
// places, to the far corner, and every third request into the sealed room.
// Each benchmark iteration is one step of the path service; the counters give
// the worst and the mean step in CPU time. Arguments: expansions per step
// (0 = unbounded), stepped level.
void BM_PathServiceStep(benchmark::State& state) {
    engine::Log::SetEchoToStderr(false);
    engine::EngineConfig config;
    config.assetDir = TAMBLEWICK_ASSET_DIR;
    config.headless = true;
    engine::Engine eng(config);
    engine::PathService& service = eng.System<engine::PathService>();
    service.maxExpansionsPerStep = state.range(0) > 0 ? static_cast<int>(state.range(0)) : INT_MAX;

    LevelProbe probe(state.range(1) != 0);
    engine::Pathfinder* pf = engine::GameObject::Create("A*")->AddComponent<engine::Pathfinder>();
    GridGraph& g = pf->AddGraph();
    g.width = g.depth = LevelProbe::kSize;
    g.maxClimb = 0.6f;
    g.obstacleMask = 1;
    pf->Scan(probe);

    std::mt19937 rng(9);
    std::vector<int> open;
    for (const engine::GridNode& n : g.Nodes())
        if (n.walkable && g.Area(n.index) == g.Area(g.NearestNodeIndex(LevelProbe::World(1, 1), true)))
            open.push_back(n.index);
    auto randomPlace = [&] {
        const int i = open[rng() % open.size()];
        return LevelProbe::World(i % LevelProbe::kSize, i / LevelProbe::kSize);
    };
    long long results = 0, expanded = 0;
    std::vector<engine::PathRequester*> requesters;
    std::vector<int> asked(8, 0);
    std::function<void(int)> ask = [&](int i) {
        const int kind = asked[i]++ % 3;
        const engine::Vector3 from = randomPlace();
        const engine::Vector3 to = kind == 0   ? LevelProbe::World(LevelProbe::kRoom + 6, LevelProbe::kRoom + 6)
                                   : kind == 1 ? LevelProbe::World(from.x < 0 ? 80 : 2, from.z < 0 ? 66 : 2)
                                               : randomPlace();
        requesters[i]->StartPath(from, to, [&, i](const engine::Path& p) {
            ++results;
            expanded += p.expanded;
            ask(i);
        });
    };
    for (int i = 0; i < 8; ++i)
        requesters.push_back(engine::GameObject::Create("Seeker")->AddComponent<engine::PathRequester>());
    for (int i = 0; i < 8; ++i) ask(i);

    // CPU time of the thread: on a shared machine a step's wall time also holds
    // whatever ran in between, and the worst step would measure the scheduler.
    auto cpuMicros = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) * 1e-3;
    };
    double worst = 0.0, total = 0.0;
    long long steps = 0;
    for (auto _ : state) {
        const double t0 = cpuMicros();
        service.AfterFixedStep();
        const double us = cpuMicros() - t0;
        worst = std::max(worst, us);
        total += us;
        ++steps;
    }
    state.counters["worst_step_us"] = worst;
    state.counters["mean_step_us"] = steps > 0 ? total / static_cast<double>(steps) : 0.0;
    state.counters["paths/step"] = steps > 0 ? static_cast<double>(results) / static_cast<double>(steps) : 0.0;
    state.counters["expanded/path"] = results > 0 ? static_cast<double>(expanded) / static_cast<double>(results) : 0.0;
    state.counters["uniform"] = g.IsUniform() ? 1 : 0;
}
BENCHMARK(BM_PathServiceStep)
    ->ArgNames({"budget", "stepped"})
    ->Args({0, 0})
    ->Args({2000, 0})
    ->Args({0, 1})
    ->Args({2000, 1})
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Iterations(2000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
