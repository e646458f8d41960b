#include "engine/platform/Application.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace engine {

namespace {
bool g_quit = false;
bool Done(const Engine& e, const RunOptions& o) {
    if (g_quit) return true;
    if (o.frames >= 0 && e.frameCount() >= o.frames) return true;
    if (o.seconds >= 0 && e.unscaledTime() + 1e-9 >= o.seconds) return true;
    return false;
}
}  // namespace

void Application::Quit() { g_quit = true; }

int Application::Run(const EngineConfig& config, const RunOptions& options, const std::function<bool()>& startup) {
    g_quit = false;
    Engine engine(config);
    if (!startup()) return 1;
    if (options.headless) {
        while (!Done(engine, options)) engine.Tick(options.headlessFrameTime);
        return 0;
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("cannot start the window system: ") + SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("Tamblewick", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width / 2,
                                          options.height / 2, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        Log::Error(std::string("cannot open a window: ") + SDL_GetError());
        SDL_Quit();
        return 1;
    }
    Uint64 last = SDL_GetPerformanceCounter();
    while (!Done(engine, options)) {
        SDL_Event ev;
        while (SDL_PollEvent(&ev))
            if (ev.type == SDL_QUIT) g_quit = true;
        Uint64 now = SDL_GetPerformanceCounter();
        float dt = static_cast<float>(now - last) / static_cast<float>(SDL_GetPerformanceFrequency());
        last = now;
        engine.Tick(dt);
        SDL_Delay(1);
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

}  // namespace engine
