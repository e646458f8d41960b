// Cost of the characters in a running match: one simulated second (60 frames of 1/60 s) of a shipped
// ten-character level (the player walking to and fro, nine computer characters), physics and path-finding
// graph in place, against the same level with its characters switched off. Prints the ratio of the two.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/content/SceneManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "game/characters/PlayerContrller.h"
#include "game/core/DataManager.h"
#include "game/flow/GameManager.h"
#include "game/match/LevelController.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kLevelIndex = 6;  // L07_Library: ten characters

// A match brought to the point of play and then stepped on demand. It owns the engine; level and
// people are plain pointers into the engine's scene and are of no use once it is gone.
struct Match {
    std::unique_ptr<engine::Engine> engine;
    Tamblewick::LevelController* level = nullptr;
    engine::GameObject* people = nullptr;
    std::filesystem::path dataDir;
    // Runs on across calls of Seconds, so the turning rhythm does not restart with each measured
    // second.
    long long frame = 0;

    Match() {
        engine::Log::SetEchoToStderr(false);
        // The clock value in the name gives each run its own folder, so it starts with a fresh
        // profile.
        dataDir = std::filesystem::temp_directory_path() /
                  ("tamblewick-bench-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        std::filesystem::create_directories(dataDir);
        engine::EngineConfig config;
        config.assetDir = TAMBLEWICK_ASSET_DIR;
        config.dataDir = dataDir.string();
        config.headless = true;
        config.seed = 11;
        engine = std::make_unique<engine::Engine>(config);
        engine::SceneManager::Get().LoadScene("Game");
        // One frame after loading the scene, before the managers are fetched: their instances are
        // used below without a null check.
        engine->Tick(kFrame);
        Tamblewick::DataManager::Instance()->SetLevel(kLevelIndex);
        Tamblewick::GameManager* gm = Tamblewick::GameManager::Instance();
        gm->LoadLevelSceneWithLevelOpr();
        Seconds(1.5f);  // graph fitted, the previous level gone
        // Fetched only after the wait, so that it is the new level and not the one being replaced.
        level = gm->CurLevelCtrl();
        people = level->transform()->Find("PeopleObjs")->gameObject();
        gm->PrepareStartGame(false, 2);
        Seconds(3.5f);  // playing
    }
    ~Match() {
        // The engine goes first, so nothing is still using the folder when it is removed.
        engine.reset();
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }
    void Seconds(float s) {
        // Adding a half rounds to the nearest frame: 1.5 s gives 90 even if the division lands
        // just below it.
        for (int i = 0; i < static_cast<int>(s / kFrame + 0.5f); ++i) Frame();
    }
    // The player turns every half second so that it keeps walking over open floor and into walls.
    void Frame() {
        // Frames 0 to 29 hold D, 30 to 59 hold A, and so on. Both keys are set at each turn, so
        // the old one is released as the new one goes down.
        if (frame % 30 == 0) {
            const bool right = (frame / 30) % 2 == 0;
            engine::Input::SimulateKey(engine::Key::D, right);
            engine::Input::SimulateKey(engine::Key::A, !right);
        }
        ++frame;
        engine->Tick(kFrame);
    }
};

// Built on the first call and shared by both benchmarks, so the long start-up is paid once and the
// match plays on from one to the other.
Match& TheMatch() {
    static Match match;
    return match;
}

void RunSecond(benchmark::State& state, bool characters) {
    Match& m = TheMatch();
    // Done before the timed loop, so switching the characters is not measured.
    m.people->SetActive(characters);
    for (auto _ : state) m.Seconds(1.0f);
    state.counters["characters"] = characters ? static_cast<double>(m.people->transform()->childCount()) : 0;
    state.counters["level"] = static_cast<double>(m.level->Id());
}

// The function names are also the keys that main looks up, so renaming one means changing the
// string there.
void BM_MatchSecondNoCharacters(benchmark::State& state) { RunSecond(state, false); }
BENCHMARK(BM_MatchSecondNoCharacters)->Unit(benchmark::kMillisecond);

void BM_MatchSecondTenCharacters(benchmark::State& state) { RunSecond(state, true); }
BENCHMARK(BM_MatchSecondTenCharacters)->Unit(benchmark::kMillisecond);

// Prints the usual table and keeps each benchmark's time per iteration for main. The values are in
// the benchmark's own unit, milliseconds for both, which cancels out in the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> seconds;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && !r.error_occurred)
                seconds[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto with = reporter.seconds.find("BM_MatchSecondTenCharacters");
    auto without = reporter.seconds.find("BM_MatchSecondNoCharacters");
    // A filter on the command line may leave out either benchmark, and then no ratio is printed.
    // Times of 3 ms and 2 ms would print 1.50x.
    if (with != reporter.seconds.end() && without != reporter.seconds.end() && without->second > 0)
        std::printf("simulated second with 1 player + 9 computer characters / without characters: %.2fx\n",
                    with->second / without->second);
    benchmark::Shutdown();
    return 0;
}
