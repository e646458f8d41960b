#pragma once
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/platform/Application.h"
#include "game/flow/GameStartup.h"

namespace Tamblewick {

// Everything the command line sets for one run.
struct CommandLine {
    engine::EngineConfig config;
    engine::RunOptions options;
    GameStartupOptions game;
};

// The outcome of reading the options: none means run; otherwise the process ends at once with `status`
// after `message` is printed (to stdout for status 0, to stderr otherwise).
struct CommandLineExit {
    int status = 0;
    std::string message;
};

// Reads argv[1..argc) into `out` (which holds the defaults on entry).
std::optional<CommandLineExit> ParseCommandLine(int argc, const char* const* argv, CommandLine& out);

}  // namespace Tamblewick
