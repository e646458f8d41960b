#include "engine/platform/Application.h"

#include <SDL.h>

#include <csignal>
#include <string>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/BrowserLoop.h"
#include "engine/platform/DemoScene.h"
#include "engine/core/Screen.h"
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
    if (options.headless) {
        std::signal(SIGINT, OnStopSignal);
        std::signal(SIGTERM, OnStopSignal);
        if (!startup()) return 1;
        while (!Done(engine, options)) engine.Tick(options.headlessFrameTime);
        if (!options.screenshot.empty()) {
            Log::Error(options.screenshot + ": no screenshot in a headless run (nothing is drawn); run with a window or "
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
    SDL_Window* window = SDL_CreateWindow(config.appName.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, ww, wh,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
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
    SDL_GL_SetSwapInterval(offscreen ? 0 : 1);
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
    while (status == 0 && !Done(engine, options)) {
        SDL_Event ev;
        float scale = Screen::dpiScale();
        while (SDL_PollEvent(&ev)) {
            if (ev.type == SDL_QUIT) Quit();
            else if (ev.type == SDL_WINDOWEVENT && ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateScreenSize(window);
            else Input::FeedPlatformEvent(&ev, scale);
        }
        if (QuitAsked(engine)) break;
        Uint64 now = SDL_GetPerformanceCounter();
        float dt = static_cast<float>(now - last) / static_cast<float>(SDL_GetPerformanceFrequency());
        last = now;
        engine.Tick(dt);
        // The picture of the last frame, read before the swap leaves the back buffer undefined.
        if (!options.screenshot.empty() && Done(engine, options) && !renderer.SaveScreenshot(options.screenshot)) status = 1;
        SDL_GL_SwapWindow(window);
        if (offscreen) renderer.FinishFrame();
    }
    renderer.DetachDevice();
    SDL_GL_DeleteContext(gl);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return status;
}

}  // namespace engine
