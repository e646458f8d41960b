#pragma once

namespace Tamblewick {

struct GameStartupOptions {
    bool autoplay = false;
};

// Brings up the game once the engine runs: the loading scene, which then loads "Game".
class GameStartup {
public:
    static bool Start(const GameStartupOptions& options);
    static const GameStartupOptions& options();
};

}  // namespace Tamblewick
