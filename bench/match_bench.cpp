// A whole match headless (the player and 9 computer characters, 2 of them seekers with vision cones drawn
// into the headless counters): simulated seconds per CPU second. And the vision cone's own cost per frame
// (drawing plus its share of detection) against the same number of bare ray casts: the overhead ratio.
#include <benchmark/benchmark.h>

#include <ctime>
#include <filesystem>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RayBatch.h"
#include "engine/render/Renderer.h"
#include "game/characters/PlayerContrller.h"
#include "game/core/DataManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameStartup.h"
#include "game/match/LevelController.h"
#include "game/vision/FieldOfView.h"

namespace {

using namespace Tamblewick;

constexpr int kLevelIndex = 6;  // ten characters in "PeopleObjs"
constexpr float kFrame = 1.0f / 60.0f;

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

engine::EngineConfig BenchConfig() {
    engine::EngineConfig config;
    config.assetDir = TAMBLEWICK_ASSET_DIR;
    config.dataDir = (std::filesystem::temp_directory_path() / "tamblewick-match-bench").string();
    config.headless = true;
    config.seed = 7;
    return config;
}

// The game started, the level built and a match prepared with the player hiding against two seekers; the
// player is invisible for the whole match so that it runs its full time.
LevelController* StartMatch(engine::Engine& engine) {
    std::filesystem::remove_all(engine.config().dataDir);
    GameStartup::Start(GameStartupOptions{});
    engine.StepSeconds(1.0f, kFrame);
    GameManager* gm = GameManager::Instance();
    DataManager* dm = DataManager::Instance();
    if (!gm || !dm) return nullptr;
    dm->SetLevel(kLevelIndex);
    gm->LoadLevelSceneWithLevelOpr();
    engine.StepSeconds(1.5f, kFrame);
    dm->InvTime = 1e6f;
    dm->SetAdItem(ItemType::Invisible);
    gm->PrepareStartGame(false, 2);
    engine.StepSeconds(3.2f, kFrame);  // the count-down
    return gm->CurLevelCtrl();
}

std::vector<FieldOfView*> Cones(LevelController* level) {
    std::vector<FieldOfView*> cones;
    for (auto& s : level->seekers)
        if (s && s->ScanObj())
            if (FieldOfView* f = s->ScanObj()->GetComponent<FieldOfView>()) cones.push_back(f);
    return cones;
}

void BM_FullMatch(benchmark::State& state) {
    engine::Log::SetEchoToStderr(false);
    double sim = 0, cpu = 0, frames = 0, rays = 0, tris = 0, caught = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine::Engine engine(BenchConfig());
        LevelController* level = StartMatch(engine);
        if (!level || level->GameState() != LevelGameState::Playing || Cones(level).size() != 2) {
            state.SkipWithError("the match did not start with two seeing seekers");
            return;
        }
        std::vector<FieldOfView*> cones = Cones(level);
        long long rays0 = 0;
        for (FieldOfView* f : cones) rays0 += f->RayCount();
        state.ResumeTiming();
        const double c0 = CpuSeconds();
        int n = 0;
        while (level->GameState() == LevelGameState::Playing && n < 60 * 60) {
            engine.Tick(kFrame);
            ++n;
        }
        cpu += CpuSeconds() - c0;
        state.PauseTiming();
        sim += n * kFrame;
        frames += n;
        for (FieldOfView* f : cones) rays += static_cast<double>(f->RayCount());
        rays -= static_cast<double>(rays0);
        tris += engine::Renderer::Get().stats().triangles;
        for (auto& h : level->peopleCtlers) caught += h->RolePlayState() == RolePlayState::Caught;
        state.ResumeTiming();
    }
    const double it = static_cast<double>(state.iterations());
    state.counters["sim_s"] = sim / it;
    state.counters["sim_s_per_cpu_s"] = sim / cpu;
    state.counters["cone_rays_per_frame"] = rays / frames;
    state.counters["triangles_last_frame"] = tris / it;
    state.counters["hiders_caught"] = caught / it;
}
BENCHMARK(BM_FullMatch)->Iterations(2)->Unit(benchmark::kSecond);

// Per frame: one drawing of each cone and a fifth of a detection pass at 60 frames per second and one pass
// per 0.2 s, timed against the same number of bare rays over the same fan: cast as the cone casts them (the
// walls around the cone gathered once per frame, then each ray), and as single world queries.
void BM_ConeCostOverRawRays(benchmark::State& state) {
    engine::Log::SetEchoToStderr(false);
    engine::Engine engine(BenchConfig());
    LevelController* level = StartMatch(engine);
    std::vector<FieldOfView*> cones = level ? Cones(level) : std::vector<FieldOfView*>{};
    if (cones.empty()) {
        state.SkipWithError("no seeing seeker");
        return;
    }
    engine.StepSeconds(5.0f, kFrame);  // seekers out in the level
    constexpr int kFrames = 600;
    constexpr int kPassEvery = 12;  // 0.2 s at 60 frames per second
    double coneCpu = 0, rawCpu = 0, singleCpu = 0, rays = 0;
    engine::RayBatch batch;
    for (auto _ : state) {
        long long r0 = 0;
        for (FieldOfView* f : cones) r0 += f->RayCount();
        double c0 = CpuSeconds();
        for (int i = 0; i < kFrames; ++i)
            for (FieldOfView* f : cones) {
                f->DrawFieldOfView();
                if (i % kPassEvery == 0) f->FindVisibleTargets();
            }
        coneCpu += CpuSeconds() - c0;
        long long made = -r0;
        for (FieldOfView* f : cones) made += f->RayCount();
        rays += static_cast<double>(made);
        const bool sync = engine::Physics::autoSyncTransforms();
        engine::Physics::SetAutoSyncTransforms(false);
        const long long perConeFrame = made / static_cast<long long>(cones.size() * kFrames);
        int hits = 0;
        // The fan's ray k of a cone, as the cone aims it.
        const auto aim = [](FieldOfView* f, long long k) {
            const float a =
                f->transform()->eulerAngles().y - f->viewAngle / 2 + f->viewAngle * static_cast<float>(k % 46) / 45.0f;
            return f->DirFromAngle(a, true);
        };
        c0 = CpuSeconds();
        for (int i = 0; i < kFrames; ++i)
            for (FieldOfView* f : cones) {
                const engine::Vector3 o = f->transform()->position();
                const engine::Vector3 reach(f->viewRadius + 1, 3, f->viewRadius + 1);
                batch.Gather(o - reach, o + reach, o, f->obstacleMask, engine::QueryTriggerInteraction::Ignore);
                for (long long k = 0; k < perConeFrame; ++k) hits += batch.Raycast(o, aim(f, k), f->viewRadius);
            }
        rawCpu += CpuSeconds() - c0;
        c0 = CpuSeconds();
        for (int i = 0; i < kFrames; ++i)
            for (FieldOfView* f : cones) {
                const engine::Vector3 o = f->transform()->position();
                for (long long k = 0; k < perConeFrame; ++k)
                    hits += engine::Physics::Raycast(o, aim(f, k), f->viewRadius, f->obstacleMask,
                                                     engine::QueryTriggerInteraction::Ignore);
            }
        singleCpu += CpuSeconds() - c0;
        engine::Physics::SetAutoSyncTransforms(sync);
        benchmark::DoNotOptimize(hits);
    }
    const double framesRun = static_cast<double>(state.iterations()) * kFrames;
    state.counters["cone_us_per_frame"] = 1e6 * coneCpu / framesRun;
    state.counters["raw_rays_us_per_frame"] = 1e6 * rawCpu / framesRun;
    state.counters["single_queries_us_per_frame"] = 1e6 * singleCpu / framesRun;
    state.counters["rays_per_frame"] = rays / framesRun;
    state.counters["cone_over_raw"] = coneCpu / rawCpu;
    state.counters["cone_over_single_queries"] = coneCpu / singleCpu;
}
BENCHMARK(BM_ConeCostOverRawRays)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
