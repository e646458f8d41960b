#pragma once
#include <functional>
#include <string>

#include "engine/core/Engine.h"

namespace engine {

struct RunOptions {
    bool headless = false;
    long long frames = -1;   // stop after this many frames (-1: no limit)
    double seconds = -1;     // stop after this much game time (-1: no limit)
    std::string screenshot;  // PNG written after the last frame
    bool demo = false;       // show the built-in demo scene (no content needed)
    int width = 720, height = 1280;
    float headlessFrameTime = 1.0f / 60.0f;
    bool stats = false;  // print the RunStats line at exit
    // [Units: frames/s] cap of a window whose swaps do not wait for the display (no vsync); 0: no cap.
    // Off-screen surfaces have no display to pace to and are never capped.
    int maxFps = 60;
};

// The main loop: headless (fixed frame time, as fast as the CPU allows) or in a window.
class Application {
public:
    // `startup` runs once the engine exists (loads the first scene). Returns the process exit status.
    static int Run(const EngineConfig& config, const RunOptions& options, const std::function<bool()>& startup);
    // Asks the loop to stop after the current frame (Escape on the main menu, window close).
    static void Quit();
};

}  // namespace engine
