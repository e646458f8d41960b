#if defined(__EMSCRIPTEN__)
#include "engine/platform/BrowserLoop.h"

#include <SDL.h>
#include <emscripten.h>

#include <memory>
#include <string>

#include "engine/content/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/DemoScene.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/FontCache.h"
#include "engine/ui/UISystem.h"

namespace engine {

namespace {

// The font and the content are packed into the page's data file at these places.
constexpr const char* kFontPath = "/fonts/game.ttf";

struct LoopState {
    std::unique_ptr<Engine> engine;
    SDL_Window* window = nullptr;
    Uint64 last = 0;
    int pageWidth = 0, pageHeight = 0;  // CSS pixels of the page last fitted to
};

// Portrait 9:16 at most: a phone fills its screen, anything wider (landscape, desktop) gets side bars.
void FitToPage(LoopState& s) {
    const int pw = EM_ASM_INT({ return window.innerWidth | 0; });
    const int ph = EM_ASM_INT({ return window.innerHeight | 0; });
    if (pw == s.pageWidth && ph == s.pageHeight) return;
    s.pageWidth = pw;
    s.pageHeight = ph;
    int w = pw > 0 ? pw : 360, h = ph > 0 ? ph : 640;
    if (w * 16 > h * 9) w = h * 9 / 16;
    // With high DPI allowed, SDL sizes the canvas at the device's pixel ratio and its CSS box at w x h.
    SDL_SetWindowSize(s.window, w, h);
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(s.window, &dw, &dh);
    Screen::SetSize(dw, dh, w > 0 ? static_cast<float>(dw) / w : 1.0f);
}

void Frame(void* arg) {
    LoopState& s = *static_cast<LoopState*>(arg);
    FitToPage(s);
    SDL_Event ev;
    const float scale = Screen::dpiScale();
    while (SDL_PollEvent(&ev)) {
        if (ev.type != SDL_QUIT && ev.type != SDL_WINDOWEVENT) Input::FeedPlatformEvent(&ev, scale);
    }
    const Uint64 now = SDL_GetPerformanceCounter();
    const float dt = static_cast<float>(now - s.last) / static_cast<float>(SDL_GetPerformanceFrequency());
    s.last = now;
    s.engine->Tick(dt);
    // The drawing buffer is still readable here, before the browser composites it (tests grab frames).
    EM_ASM({
        if (Module.onFrame) Module.onFrame();
    });
}

}  // namespace

int BrowserLoop::Run(const EngineConfig& config, const RunOptions&, const std::function<bool()>& startup) {
    // Never freed: the browser keeps calling Frame after main has returned.
    auto* s = new LoopState();
    s->engine = std::make_unique<Engine>(config);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Error(std::string("cannot start the window system: ") + SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // SDL gives the title to the page (document.title).
    s->window = SDL_CreateWindow(config.appName.c_str(), 0, 0, 360, 640, SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!s->window) {
        Log::Error(std::string("cannot open the canvas: ") + SDL_GetError());
        return 1;
    }
    if (!SDL_GL_CreateContext(s->window)) {
        Log::Error(std::string("cannot create a WebGL 2 context: ") + SDL_GetError());
        return 1;
    }
    FitToPage(*s);
    FontCache::SetFontPath(kFontPath);
    Renderer& renderer = s->engine->System<Renderer>();
    if (!renderer.AttachDevice()) {
        Log::Error("the renderer cannot run on this WebGL context");
        return 1;
    }
    s->engine->System<InputSystem>();
    s->engine->System<UISystem>();
    if (!startup()) return 1;
    if (SceneManager::Get().activeSceneName().empty() && !Camera::main()) DemoScene::Build();
    EM_ASM({
        if (Module.onGameStarted) Module.onGameStarted();
    });
    s->last = SDL_GetPerformanceCounter();
    // 0: one frame per animation frame; true: never returns (main's stack is left, s lives on).
    emscripten_set_main_loop_arg(Frame, s, 0, true);
    return 0;
}

}  // namespace engine
#endif
