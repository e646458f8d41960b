// Draw calls and triangles per frame of a 500-box static scene (4 materials) with 12 moving objects, and the
// frame rate of that scene on Mesa's software rasteriser at 720 × 1280 (off-screen). The counts should stay
// close to materials + moving objects; the frame rate is recorded, not judged.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "GameBench.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"

namespace {

using namespace engine;

// Circles its object around where it started (the moving objects of the scene).
class Orbit : public Component {
public:
    Vector3 centre;
    float phase = 0;
    void Start() override { centre = transform()->position(); }
    void Update() override {
        phase += Time::deltaTime() * 2.0f;
        transform()->SetPosition(centre + Vector3{std::cos(phase), 0, std::sin(phase)});
    }
};

// What the windowed run measured (its engine is gone when Run returns).
struct Measured {
    double fps = 0;
    RenderStats stats;
} g_measured;

// Wall-clock frame rate between two frames of the run, past the first uploads.
class FrameClock : public Component {
public:
    static constexpr int kStart = 10, kEnd = 130;
    void LateUpdate() override {
        long long f = Time::frameCount();
        if (f == kStart) t0_ = std::chrono::steady_clock::now();
        if (f == kEnd) {
            double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0_).count();
            g_measured.fps = (kEnd - kStart) / s;
            g_measured.stats = Renderer::Get().stats();
        }
    }

private:
    std::chrono::steady_clock::time_point t0_;
};

void BuildScene() {
    GameObject* cam = GameObject::Create("Cam");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition({0, 34, -24});
    cam->transform()->LookAt(Vector3{0, 0, 5});
    cam->AddComponent<Camera>();
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetEulerAngles({50, -30, 0});
    sun->AddComponent<Light>();
    std::vector<std::shared_ptr<Material>> mats;
    for (int i = 0; i < 4; ++i) {
        mats.push_back(std::make_shared<Material>());
        mats.back()->color = Color(0.3f + 0.2f * i, 0.8f - 0.15f * i, 0.5f, 1);
    }
    for (int i = 0; i < 500; ++i) {
        GameObject* go = GameObject::Create("Wall");
        go->transform()->SetPosition({(i % 20) * 1.2f - 11.4f, 0.5f, (i / 20) * 1.2f - 10});
        auto* r = go->AddComponent<MeshRenderer>();
        r->isStatic = true;
        r->SetMaterial(mats[i % 4]);
    }
    for (int i = 0; i < 12; ++i) {
        GameObject* go = GameObject::Create("Mover");
        go->transform()->SetPosition({i * 1.4f - 7.7f, 2, 0});
        auto* r = go->AddComponent<MeshRenderer>();
        r->SetMesh(i % 2 ? "capsule" : "sphere");
        r->SetMaterial(mats[i % 4]);
        go->AddComponent<Orbit>();
    }
}

void BM_StaticSceneCounts(benchmark::State& state) {
    Log::SetEchoToStderr(false);
    EngineConfig config;
    config.headless = true;
    Engine engine(config);
    Screen::SetSize(720, 1280);
    BuildScene();
    engine.StepFrames(2);
    for (auto _ : state) engine.Tick(1.0f / 60.0f);
    const RenderStats& s = Renderer::Get().stats();
    state.counters["drawCalls"] = s.drawCalls;
    state.counters["triangles"] = s.triangles;
    state.counters["staticBatches"] = s.staticBatches;
    state.counters["visibleRenderers"] = s.visibleRenderers;
    Log::SetEchoToStderr(true);
}
BENCHMARK(BM_StaticSceneCounts)->Unit(benchmark::kMicrosecond);

void BM_StaticSceneSoftwareFps(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    for (auto _ : state) {
        EngineConfig config;
        config.headless = false;
        RunOptions options;  // 720 × 1280
        options.frames = FrameClock::kEnd + 1;
        options.maxFps = 0;  // the rasteriser's own rate
        g_measured = {};
        int status = Application::Run(config, options, [] {
            BuildScene();
            GameObject::Create("Clock")->AddComponent<FrameClock>();
            return true;
        });
        if (status != 0) {
            state.SkipWithError("no off-screen GL context (Mesa llvmpipe with EGL needed)");
            break;
        }
        state.counters["fps"] = g_measured.fps;
        state.counters["drawCalls"] = g_measured.stats.drawCalls;
        state.counters["triangles"] = g_measured.stats.triangles;
    }
}
BENCHMARK(BM_StaticSceneSoftwareFps)->Iterations(1)->Unit(benchmark::kMillisecond);

// Every shipped level as the game builds it (characters, items, background), headless, where draws are
// counted without drawing: one line per level, the worst and the mean in the counters.
void BM_ShippedLevelDrawCalls(benchmark::State& state) {
    for (auto _ : state) {
        bench::RunningGame game;
        if (!game.ok()) {
            state.SkipWithError("the game did not build its first level");
            break;
        }
        std::vector<Tamblewick::LevelCfg> levels = bench::RunningGame::manager()->levelCfgs();
        // The award level, as the game manager describes it (every gold piece of its template in place).
        Tamblewick::LevelCfg award;
        award.Id = -1;
        award.Name = "reward";
        award.Order = -1;
        award.GoldNum = 999;
        award.Foundation = "Sexangle001";
        levels.push_back(award);
        int worst = 0, worstTriangles = 0;
        double sum = 0;
        for (auto& cfg : levels) {
            if (!game.Load(cfg)) {
                state.SkipWithError(("level " + cfg.Name + " was not built").c_str());
                return;
            }
            const RenderStats& s = Renderer::Get().stats();
            std::printf("%-16s draw calls %4d  triangles %6d  static batches %3d  visible renderers %4d\n",
                        cfg.Name.c_str(), s.drawCalls, s.triangles, s.staticBatches, s.visibleRenderers);
            worst = std::max(worst, s.drawCalls);
            worstTriangles = std::max(worstTriangles, s.triangles);
            sum += s.drawCalls;
        }
        state.counters["drawCallsMax"] = worst;
        state.counters["drawCallsMean"] = sum / static_cast<double>(levels.size());
        state.counters["trianglesMax"] = worstTriangles;
    }
}
BENCHMARK(BM_ShippedLevelDrawCalls)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
