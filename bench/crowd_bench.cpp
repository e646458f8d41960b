// A crowded match headless: eight seekers with vision cones among 9 (its own), 16, 32 or 64 computer characters
// on a shipped level (its characters copied until there are that many), the player hiding and invisible. Per
// size: CPU per frame over the first seconds of play, and the cost of one more character, which stays about
// the same from size to size when the cost grows linearly with the characters.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>
#include <string>

#include "engine/content/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/characters/AIContrller.h"
#include "game/core/DataManager.h"
#include "game/core/PrefabsManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameStartup.h"
#include "game/match/LevelController.h"

namespace {

using namespace Tamblewick;

constexpr int kLevelIndex = 6;  // L07_Library, 52 × 52 with ten characters
constexpr const char* kLevelName = "L07_Library";
constexpr int kSeekers = 8;
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFrames = 5 * 60;  // the first five seconds of play

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// Copies the level template's characters, each copy a little beside its original, until there are `count`
// plus the player's.
bool Crowd(engine::Engine& engine, int count) {
    engine::GameObject* pfb = engine::Resources::TryLoadPrefab(std::string(PrefabsManager::LevelPath) + kLevelName);
    engine::Transform* people = pfb ? pfb->transform()->Find("PeopleObjs") : nullptr;
    if (!people || people->childCount() == 0) return false;
    const int originals = people->childCount();
    for (int i = originals; i < count + 1; ++i) {
        engine::GameObject* src = people->GetChild(i % originals)->gameObject();
        engine::GameObject* copy = engine.CloneTree(src, people, pfb->sceneId());
        const int ring = i / originals;  // 1, 2, ...: around the original
        static const engine::Vector3 kBeside[] = {{1.8f, 0, 0},    {-1.8f, 0, 0},     {0, 0, 1.8f},    {0, 0, -1.8f},
                                                  {1.8f, 0, 1.8f}, {-1.8f, 0, -1.8f}, {1.8f, 0, -1.8f}};
        copy->transform()->SetLocalPosition(src->transform()->localPosition() + kBeside[(ring - 1) % 7]);
    }
    return people->childCount() >= count + 1;
}

struct Figures {
    double usPerFrame = 0;
    double caught = 0, hiders = 0;
};
std::map<int, Figures> g_figures;

void BM_CrowdedMatch(benchmark::State& state) {
    engine::Log::SetEchoToStderr(false);
    const int characters = static_cast<int>(state.range(0));
    double cpu = 0, frames = 0, caught = 0, hiders = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine::EngineConfig config;
        config.assetDir = TAMBLEWICK_ASSET_DIR;
        config.dataDir = (std::filesystem::temp_directory_path() / "tamblewick-crowd-bench").string();
        config.headless = true;
        config.seed = 3;
        std::filesystem::remove_all(config.dataDir);
        engine::Engine engine(config);
        GameStartup::Start(GameStartupOptions{});
        engine.StepSeconds(1.0f, kFrame);
        GameManager* gm = GameManager::Instance();
        DataManager* dm = DataManager::Instance();
        if (!gm || !dm || !Crowd(engine, characters)) {
            state.SkipWithError("no game or no level to crowd");
            return;
        }
        dm->SetLevel(kLevelIndex);
        gm->LoadLevelSceneWithLevelOpr();
        engine.StepSeconds(1.5f, kFrame);
        LevelController* level = gm->CurLevelCtrl();
        dm->InvTime = 1e6f;
        dm->SetAdItem(ItemType::Invisible);
        gm->PrepareStartGame(false, kSeekers);
        engine.StepSeconds(3.2f, kFrame);
        if (!level || level->GameState() != LevelGameState::Playing ||
            static_cast<int>(level->aiControllers.size()) != characters ||
            static_cast<int>(level->seekers.size()) != kSeekers) {
            state.SkipWithError("the crowded match did not start as asked");
            return;
        }
        state.ResumeTiming();
        const double c0 = CpuSeconds();
        int n = 0;
        for (; n < kFrames && level->GameState() == LevelGameState::Playing; ++n) engine.Tick(kFrame);
        cpu += CpuSeconds() - c0;
        state.PauseTiming();
        frames += n;
        for (auto& h : level->peopleCtlers) caught += h->RolePlayState() == RolePlayState::Caught;
        hiders += static_cast<double>(level->peopleCtlers.size());
        state.ResumeTiming();
    }
    const double it = static_cast<double>(state.iterations());
    Figures& f = g_figures[characters];
    f.usPerFrame = 1e6 * cpu / frames;
    f.caught = caught / it;
    f.hiders = hiders / it;
    state.counters["us_per_frame"] = f.usPerFrame;
    state.counters["us_per_frame_per_character"] = f.usPerFrame / characters;
    state.counters["hiders_caught"] = f.caught;
    state.counters["frames"] = frames / it;
}
BENCHMARK(BM_CrowdedMatch)->Arg(9)->Arg(16)->Arg(32)->Arg(64)->Iterations(2)->Unit(benchmark::kMillisecond);

// The cost of one more character between neighbouring sizes.
void PrintGrowth() {
    const Figures* prev = nullptr;
    int prevN = 0;
    for (const auto& [n, f] : g_figures) {
        if (prev)
            std::printf("crowd: %d -> %d characters: %.1f us/frame -> %.1f us/frame, %.2f us per added character\n",
                        prevN, n, prev->usPerFrame, f.usPerFrame, (f.usPerFrame - prev->usPerFrame) / (n - prevN));
        prev = &f;
        prevN = n;
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintGrowth();
    return 0;
}
