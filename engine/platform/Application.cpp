#include "engine/platform/Application.h"

#include <SDL.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/BrowserLoop.h"
#include "engine/platform/DemoScene.h"
#include "engine/platform/RunStats.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UISystem.h"

namespace engine {

namespace {
// A signal handler can reach nothing but a flag of its own; SIGINT and SIGTERM end the loop after the
// current frame, as closing the window does.
volatile std::sig_atomic_t g_stopSignal = 0;
extern "C" void OnStopSignal(int) { g_stopSignal = 1; }

// A stop asked for during the run (Application::Quit, the window closing); each engine starts without one.
struct QuitRequest : EngineSystem {
    bool asked = false;
};
bool QuitAsked(Engine& e) { return e.System<QuitRequest>().asked; }

bool Done(Engine& e, const RunOptions& o) {
    if (g_stopSignal || QuitAsked(e)) return true;
    if (o.frames >= 0 && e.frameCount() >= o.frames) return true;
    if (o.seconds >= 0 && e.unscaledTime() + 1e-9 >= o.seconds) return true;
    return false;
}

bool Offscreen() {
    const char* d = SDL_GetCurrentVideoDriver();
    return d && std::string(d) == "offscreen";
}

// Portrait size from the options, halved until it fits the desktop (a 1280-pixel-high window does not fit
// most laptops); off-screen surfaces keep the full size so screenshots have it.
void WindowSize(const RunOptions& o, int& w, int& h) {
    w = o.width > 0 ? o.width : 720;
    h = o.height > 0 ? o.height : 1280;
    SDL_Rect usable;
    if (Offscreen() || SDL_GetDisplayUsableBounds(0, &usable) != 0) return;
    while (h > usable.h - 48 && h > 320) {
        w /= 2;
        h /= 2;
    }
}

// Sleeps out the rest of each frame when the swap does not wait for the display: swap interval refused, or
// frames that keep coming much faster than the refresh rate although it was accepted (virtual displays).
class FramePacer {
public:
    FramePacer(int maxFps, bool vsync) : vsync_(vsync) {
        period_ = maxFps > 0 ? SDL_GetPerformanceFrequency() / static_cast<Uint64>(maxFps) : 0;
        next_ = SDL_GetPerformanceCounter() + period_;
    }
    void AfterSwap() {
        if (period_ == 0) return;
        const Uint64 now = SDL_GetPerformanceCounter();
        if (vsync_) {
            // Trust vsync only if frames take most of a period on their own; check the first 30.
            if (++checked_ <= kCheckFrames) {
                fast_ += (now - last_) < period_ * 4 / 5 ? 1 : 0;
                last_ = now;
                if (checked_ == kCheckFrames && fast_ > kCheckFrames / 2) vsync_ = false;
            }
            next_ = now + period_;
            return;
        }
        if (now < next_) {
            SDL_Delay(static_cast<Uint32>((next_ - now) * 1000 / SDL_GetPerformanceFrequency()));
            next_ += period_;
        } else {
            next_ = now + period_;  // behind: start a fresh schedule rather than rushing to catch up
        }
    }

private:
    static constexpr int kCheckFrames = 30;
    bool vsync_;
    Uint64 period_ = 0, next_ = 0, last_ = 0;
    int checked_ = 0, fast_ = 0;
};

void PrintStats(const RunStats& stats, std::chrono::steady_clock::time_point start) {
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%s\n", stats.Line(seconds, RunStats::PeakRssMb()).c_str());
    std::fflush(stdout);
}

void UpdateScreenSize(SDL_Window* window) {
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    Screen::SetSize(dw, dh, ww > 0 ? static_cast<float>(dw) / ww : 1.0f);
}
}  // namespace

void Application::Quit() {
    if (Engine* e = Engine::Current()) e->System<QuitRequest>().asked = true;
}

int Application::Run(const EngineConfig& config, const RunOptions& options, const std::function<bool()>& startup) {
    g_stopSignal = 0;
#if defined(__EMSCRIPTEN__)
    if (!options.headless) return BrowserLoop::Run(config, options, startup);
#endif
    Engine engine(config);
    Screen::SetSize(options.width, options.height);
    RunStats stats;
    if (options.headless) {
        std::signal(SIGINT, OnStopSignal);
        std::signal(SIGTERM, OnStopSignal);
        if (!startup()) return 1;
        const auto start = std::chrono::steady_clock::now();
        Renderer* renderer = options.stats ? &engine.System<Renderer>() : nullptr;
        while (!Done(engine, options)) {
            engine.Tick(options.headlessFrameTime);
            if (renderer) stats.AddFrame(renderer->stats());
        }
        if (renderer) PrintStats(stats, start);
        if (!options.screenshot.empty()) {
            Log::Error(options.screenshot +
                       ": no screenshot in a headless run (nothing is drawn); run with a window or "
                       "SDL_VIDEODRIVER=offscreen");
            return 1;
        }
        return 0;
    }

    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Error(std::string("cannot start the window system: ") + SDL_GetError());
        return 1;
    }
#if defined(__ANDROID__)
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    int ww = 0, wh = 0;
    WindowSize(options, ww, wh);
    SDL_Window* window = SDL_CreateWindow(config.appName.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, ww,
                                          wh, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        Log::Error(std::string("cannot open a window: ") + SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_GLContext gl = SDL_GL_CreateContext(window);
    if (!gl) {
        Log::Error(std::string("cannot create an OpenGL 3.3 context: ") + SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_Quit();
        return 1;
    }
    const bool offscreen = Offscreen();
    const bool vsync = !offscreen && SDL_GL_SetSwapInterval(1) == 0;
    if (offscreen) SDL_GL_SetSwapInterval(0);
    UpdateScreenSize(window);
    Renderer& renderer = engine.System<Renderer>();
    int status = 0;
    if (!renderer.AttachDevice()) {
        Log::Error("the renderer cannot run on this OpenGL context");
        status = 1;
    }
    engine.System<InputSystem>();
    engine.System<UISystem>();

    if (status == 0 && !startup()) status = 1;
    if (status == 0 && options.demo) DemoScene::Build();

    Uint64 last = SDL_GetPerformanceCounter();
    FramePacer pacer(offscreen ? 0 : options.maxFps, vsync);
    const auto start = std::chrono::steady_clock::now();
    while (status == 0 && !Done(engine, options)) {
        SDL_Event ev;
        float scale = Screen::dpiScale();
        while (SDL_PollEvent(&ev)) {
            if (ev.type == SDL_QUIT) Quit();
            else if (ev.type == SDL_WINDOWEVENT && ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                UpdateScreenSize(window);
            else Input::FeedPlatformEvent(&ev, scale);
        }
        if (QuitAsked(engine)) break;
        Uint64 now = SDL_GetPerformanceCounter();
        float dt = static_cast<float>(now - last) / static_cast<float>(SDL_GetPerformanceFrequency());
        last = now;
        engine.Tick(dt);
        if (options.stats) stats.AddFrame(renderer.stats());
        // The picture of the last frame, read before the swap leaves the back buffer undefined.
        if (!options.screenshot.empty() && Done(engine, options) && !renderer.SaveScreenshot(options.screenshot))
            status = 1;
        SDL_GL_SwapWindow(window);
        if (offscreen) renderer.FinishFrame();
        pacer.AfterSwap();
    }
    if (options.stats) PrintStats(stats, start);
    renderer.DetachDevice();
    SDL_GL_DeleteContext(gl);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return status;
}

}  // namespace engine
