#pragma once

namespace Tamblewick {

struct GameStartupOptions {
    bool autoplay = false;
    // Until the main menu exists: prepare a match on the first level after start-up.
    enum class StartSide { None, Hider, Seeker };
    StartSide start = StartSide::None;
    int seekers = 1;  // seekers of that match, a seeking player included [Limit: 1..2]
    int level = -1;   // level index the --start matches begin at; -1: the profile's own
};

// Brings up the game once the engine runs: the loading scene, which then loads "Game".
class GameStartup {
public:
    static bool Start(const GameStartupOptions& options);
    static const GameStartupOptions& options();
};

}  // namespace Tamblewick
