#pragma once
#include <functional>

#include "engine/platform/Application.h"

namespace engine {

// The window loop inside a web page: the browser calls one frame per animation frame, so the engine and
// the window live on the heap past the return of main. Only built for the browser.
class BrowserLoop {
public:
    // Opens the canvas and hands the frames to the browser; returns only when start-up fails.
    static int Run(const EngineConfig& config, const RunOptions& options, const std::function<bool()>& startup);
};

}  // namespace engine
