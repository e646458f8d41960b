// Tamblewick: command line, then the engine's main loop with the game's start-up scene.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/content/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Display.h"
#include "game/flow/GameStartup.h"

namespace {

const char* kHelp =
    "Usage: tamblewick [options]\n"
    "\n"
    "  --help            show this text\n"
    "  --headless        run without a window or sound device, with a fixed frame time, as fast as possible\n"
    "  --seed N          seed of the random generator (a seeded headless run repeats exactly)\n"
    "  --data-dir DIR    folder of the saved profile (default: the user's data folder)\n"
    "  --frames N        stop after N frames\n"
    "  --seconds S       stop after S seconds of game time\n"
    "  --screenshot FILE write a PNG of the last frame\n"
    "  --asset-dir DIR   content folder (default: the built-in one)\n"
    "  --stats           print frames, frame rate, draw calls, triangles and peak memory at exit\n";

// The whole text must be a number: "12x" stops at the x and is refused, and an empty text leaves
// end at text.
bool ParseNumber(const char* text, double& out) {
    char* end = nullptr;
    out = std::strtod(text, &end);
    return end && *end == '\0' && end != text;
}

// Returns the exit status, so main can print the reason and leave in one statement.
int Fail(const std::string& message) {
    std::fprintf(stderr, "tamblewick: %s (see --help)\n", message.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    engine::EngineConfig config;
    // The content folder fixed at build time; --asset-dir replaces it in the loop below.
    config.assetDir = TAMBLEWICK_ASSET_DIR;
    engine::RunOptions options;
    Tamblewick::GameStartupOptions game;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Captures i by reference, so taking a value also moves the loop past it. Null means that
        // the option was the last word.
        auto value = [&](const char* what) -> const char* {
            if (i + 1 >= argc) return nullptr;
            (void)what;
            return argv[++i];
        };
        double n = 0;
        if (a == "--help" || a == "-h") {
            std::fputs(kHelp, stdout);
            return 0;
        } else if (a == "--headless") {
            options.headless = true;
        } else if (a == "--stats") {
            options.stats = true;
        } else if (a == "--seed" || a == "--frames" || a == "--seconds") {
            const char* v = value(a.c_str());
            // The null test comes first because strtod must not be given a null pointer.
            if (!v || !ParseNumber(v, n) || n < 0) return Fail(a + " needs a number of 0 or more");
            if (a == "--seed") config.seed = static_cast<unsigned long long>(n);
            else if (a == "--frames") options.frames = static_cast<long long>(n);
            else options.seconds = n;
        } else if (a == "--data-dir" || a == "--screenshot" || a == "--asset-dir") {
            const char* v = value(a.c_str());
            // An option at the very end gives null and an empty argument gives "", and both are
            // refused.
            if (!v || !*v) return Fail(a + " needs a value");
            if (a == "--data-dir") config.dataDir = v;
            else if (a == "--screenshot") options.screenshot = v;
            else config.assetDir = v;
        } else {
            return Fail("unknown option " + a);
        }
    }
    // Copied after the loop, so the place of --headless among the options does not matter.
    config.headless = options.headless;
    if (!options.headless) {
        std::string why;
        // Asked before the engine starts, so a machine without a display gets a hint instead of a
        // failed start. Status 1 sets this apart from the 2 of a bad command line.
        if (!engine::DisplayAvailable(&why)) {
            std::fprintf(stderr, "tamblewick: %s; run with --headless to play without a window\n", why.c_str());
            return 1;
        }
    }
    // The scene is started by a callback handed to Run. It holds game by reference, which works
    // because game lives in main until Run returns, and Run's result becomes the exit status.
    return engine::Application::Run(config, options, [&] { return Tamblewick::GameStartup::Start(game); });
}
