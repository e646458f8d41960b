// Costs of the engine core: copying and destroying a 1,000-object template, the frame loop's overhead per
// idle component, and a frame of running tweens. Each also reports heap allocations per iteration (a
// counting operator new below), since hot paths should allocate nothing. Figures only; nothing is asserted.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <nlohmann/json.hpp>

#include "GameBench.h"
#include "engine/content/TemplateBuilder.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

namespace {
std::atomic<long long> g_allocations{0};
}  // namespace

// Counting replacements of the global allocation functions (malloc and free underneath, so they pair up).
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace engine {
namespace {

// Stands for a typical game component that has nothing to do this frame.
class IdleBehaviour : public Component {
public:
    float speed = 1;  // m/s
    int level = 0;
    void Update() override {}
};

}  // namespace

ENGINE_COMPONENT(IdleBehaviour) { type.Field("speed", &IdleBehaviour::speed).Field("level", &IdleBehaviour::level); }

namespace {

EngineConfig BenchConfig() {
    EngineConfig config;
    config.assetDir = TAMBLEWICK_ASSET_DIR;
    config.dataDir = (std::filesystem::temp_directory_path() / "tamblewick-bench").string();
    config.headless = true;
    config.seed = 1;
    return config;
}

// A root, 10 groups, 89 leaves per group (1 + 10 + 890 + 99 extra leaves under the first group = 1,000).
nlohmann::json ThousandObjectTemplate() {
    nlohmann::json root = {{"name", "Level"}, {"children", nlohmann::json::array()}};
    int count = 1;
    for (int g = 0; g < 10; ++g) {
        nlohmann::json group = {{"name", "Group" + std::to_string(g)}, {"children", nlohmann::json::array()}};
        ++count;
        int leaves = g == 0 ? 89 + 99 : 89;
        for (int i = 0; i < leaves; ++i, ++count) {
            group["children"].push_back({{"name", "Leaf" + std::to_string(i)},
                                         {"position", {i, 0, g}},
                                         {"components", {{{"type", "IdleBehaviour"}, {"speed", 2.5}, {"level", i}}}}});
        }
        root["children"].push_back(std::move(group));
    }
    if (count != 1000) std::abort();
    return root;
}

// One 1/60 s frame per iteration; returns the heap allocations per frame.
double TickFrames(benchmark::State& state, Engine& engine) {
    long long allocs = 0;
    for (auto _ : state) {
        long long before = g_allocations.load(std::memory_order_relaxed);
        engine.Tick(1.0f / 60.0f);
        allocs += g_allocations.load(std::memory_order_relaxed) - before;
    }
    return static_cast<double>(allocs) / static_cast<double>(state.iterations());
}

void BM_InstantiateAndDestroy1000(benchmark::State& state) {
    Log::SetEchoToStderr(false);
    Engine engine(BenchConfig());
    GameObject* proto = TemplateBuilder("bench").BuildTree(ThousandObjectTemplate(), GameObject::kPrototypeScene);
    long long allocs = 0;
    for (auto _ : state) {
        long long before = g_allocations.load(std::memory_order_relaxed);
        GameObject* copy = engine.Instantiate(proto);
        benchmark::DoNotOptimize(copy);
        engine.DestroyImmediate(copy);
        allocs += g_allocations.load(std::memory_order_relaxed) - before;
    }
    state.SetItemsProcessed(state.iterations() * 1000);
    state.counters["allocs/object"] = static_cast<double>(allocs) / static_cast<double>(state.iterations() * 1000);
}
BENCHMARK(BM_InstantiateAndDestroy1000)->Unit(benchmark::kMicrosecond);

void BM_IdleFrame(benchmark::State& state) {
    Log::SetEchoToStderr(false);
    Engine engine(BenchConfig());
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) GameObject::Create("idle" + std::to_string(i))->AddComponent<IdleBehaviour>();
    engine.StepFrames(3);  // Start calls and first-frame work out of the way
    const double allocsPerFrame = TickFrames(state, engine);
    state.counters["ns/component"] = benchmark::Counter(static_cast<double>(state.iterations()) * n,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs/frame"] = allocsPerFrame;
    state.counters["live"] = static_cast<double>(engine.liveComponentCount());
}
BENCHMARK(BM_IdleFrame)->Arg(0)->Arg(2000)->Unit(benchmark::kMicrosecond);

// The same 2,000 components, instantiated from a template (as levels are built) rather than created one by one.
void BM_IdleFrameInstantiated(benchmark::State& state) {
    Log::SetEchoToStderr(false);
    Engine engine(BenchConfig());
    nlohmann::json tree = {{"name", "Level"}, {"children", nlohmann::json::array()}};
    for (int i = 0; i < 1999; ++i)
        tree["children"].push_back({{"name", "idle"}, {"components", {{{"type", "IdleBehaviour"}}}}});
    tree["components"] = {{{"type", "IdleBehaviour"}}};
    engine.Instantiate(TemplateBuilder("bench").BuildTree(tree, GameObject::kPrototypeScene));
    engine.StepFrames(3);
    const double allocsPerFrame = TickFrames(state, engine);
    state.counters["ns/component"] = benchmark::Counter(static_cast<double>(state.iterations()) * 2000,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs/frame"] = allocsPerFrame;
    state.counters["live"] = static_cast<double>(engine.liveComponentCount());
}
BENCHMARK(BM_IdleFrameInstantiated)->Unit(benchmark::kMicrosecond);

// 500 endless tweens on 250 transforms (a scale and a spin each), one frame per iteration.
void BM_TweenFrame500(benchmark::State& state) {
    Log::SetEchoToStderr(false);
    Engine engine(BenchConfig());
    for (int i = 0; i < 250; ++i) {
        Transform* t = GameObject::Create("spinner")->transform();
        DOScale(t, Vector3(2, 2, 2), 1.0f + 0.01f * static_cast<float>(i)).SetLoops(-1);
        DOLocalRotate(t, Vector3(0, 359, 0), 5, RotateMode::FastBeyond360).SetEase(Ease::Linear).SetLoops(-1);
    }
    engine.StepFrames(3);
    const double allocsPerFrame = TickFrames(state, engine);
    state.counters["ns/tween"] = benchmark::Counter(static_cast<double>(state.iterations()) * 500,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs/frame"] = allocsPerFrame;
}
BENCHMARK(BM_TweenFrame500)->Unit(benchmark::kMicrosecond);

// Frames while delayed calls and delayed destructions are waiting (a level's count-down, the old level
// lingering after a rebuild): looking at them each frame must cost no allocation.
void BM_FrameWithWaitingWork(benchmark::State& state) {
    Log::SetEchoToStderr(false);
    Engine engine(BenchConfig());
    for (int i = 0; i < 50; ++i) {
        GameObject* go = GameObject::Create("waiting" + std::to_string(i));
        auto* c = go->AddComponent<IdleBehaviour>();
        c->Invoke([] {}, 1e6f);
        engine.Destroy(go, 1e6f);
    }
    engine.StepFrames(3);
    const double allocsPerFrame = TickFrames(state, engine);
    state.counters["allocs/frame"] = allocsPerFrame;
}
BENCHMARK(BM_FrameWithWaitingWork)->Unit(benchmark::kMicrosecond);

// The game with its first level built, waiting on the main menu: characters idle, items spinning, the
// renderer deciding visibility and counting draws without drawing.
void BM_LevelIdleFrame(benchmark::State& state) {
    bench::RunningGame game;
    if (!game.ok()) {
        state.SkipWithError("the game did not build its first level");
        return;
    }
    game.engine().StepSeconds(2.0f);
    const double allocsPerFrame = TickFrames(state, game.engine());
    state.counters["allocs/frame"] = allocsPerFrame;
    state.counters["live"] = static_cast<double>(game.engine().liveComponentCount());
}
BENCHMARK(BM_LevelIdleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine

BENCHMARK_MAIN();
