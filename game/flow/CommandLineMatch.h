#pragma once
#include <chrono>
#include <string>

#include "engine/core/Component.h"
#include "game/core/EventArg.h"
#include "game/core/GameEnums.h"

namespace Tamblewick {

struct LevelDataResultEntity;
class LevelController;

// The matches of a --start run, through the screens' own operations: prints each match's line when the
// screen manager has its result, then takes the next level after a win (play again after a loss) on the
// end screen, closes the boss announcement and the key chest, and starts the next match on the menu with
// the side and seeker count asked for. In runs without a window a bot plays the player's character.
class CommandLineMatch : public engine::Component {
public:
    bool useBot = false;

    // "match: level=5 type=Normal side=hider seekers=1 caught=3/6 result=win gold=40 keys=0 sim_s=61.2 speed=350"
    static std::string MatchLine(int levelIndex, LevelType type, const LevelDataResultEntity& result, int seekers,
                                 int gold, int keys, double simSeconds, double speed);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Prepare(const EventArg& obj);
    void StartGame(const EventArg& obj);
    void EndGame(const EventArg& obj);
    void MoveOn(bool won);
    void AttachBot();
    // Passes the pop-ups between two matches and starts the next one on the menu; true once started.
    bool StartNext();

    bool ended_ = true;     // the running match has its result
    bool waiting_ = false;  // between a match and the next start
    int goldAtPrepare_ = 0, keysAtPrepare_ = 0;
    float playTime_ = 0;   // simulated seconds of play in the running match [Units: s]
    float matchTime_ = 0;  // the same from its Prepare on, for the speed figure [Units: s]
    std::chrono::steady_clock::time_point wallStart_;
};

}  // namespace Tamblewick
