#pragma once

namespace Tamblewick {

struct GameStartupOptions {
    bool autoplay = false;
    // Debugging: prepare a match on the first level after start-up, through the menu.
    enum class StartSide { None, Hider, Seeker };
    StartSide start = StartSide::None;
    int seekers = 1;      // seekers of that match, a seeking player included [Limit: 1..2]
    int startLevel = -1;  // >= 0: the profile's level index is set to it before the first level is built
};

// Brings up the game once the engine runs: the loading scene, which then loads "Game".
class GameStartup {
public:
    static bool Start(const GameStartupOptions& options);
    static const GameStartupOptions& options();
    // Replaces the options without starting (Start sets them too).
    static void SetOptions(const GameStartupOptions& options);
};

}  // namespace Tamblewick
