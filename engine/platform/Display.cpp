/*
 * Probes for a usable display by starting SDL's video subsystem and stopping it again; on failure
 * the reason goes to `why`, which may be null.
 */
#include "engine/platform/Display.h"

#include <SDL.h>

#include <cstdlib>

namespace engine {

bool DisplayAvailable(std::string* why) {
#if defined(__EMSCRIPTEN__)
    (void)why;
    return true;  // the page's canvas
#else
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    bool offscreen = driver && std::string(driver) == "offscreen";
    // Asking for the off-screen driver by name needs no display server, so it skips this check.
    if (!offscreen && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        if (why) *why = "no display found (DISPLAY is not set)";
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (why) *why = std::string("cannot open the display: ") + SDL_GetError();
        return false;
    }
    // SDL falls back to its invisible off-screen driver when the named display does not answer.
    const char* chosen = SDL_GetCurrentVideoDriver();
    // Worked out before the subsystem stops, as SDL then has no current driver; an off-screen
    // driver that was not asked for counts as failure.
    const bool fellBack = !offscreen && chosen && std::string(chosen) == "offscreen";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (fellBack) {
        const char* display = std::getenv("DISPLAY");
        if (why)
            *why = std::string("cannot open the display ") + (display ? display : "") + " (no display server answers)";
        return false;
    }
    return true;
#endif
}

}  // namespace engine
