#pragma once
#include <chrono>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "game/core/EventArg.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace Tamblewick {

class LevelController;

// The --autoplay bot: plays as a person would, through a person's inputs only. It taps visible buttons
// (a press, then the release a frame later) and hands the match to the player input bot, which steers with a
// thumb on the on-screen stick. A seeded random policy picks the side and the seeker count on the menu and
// chooses next level, play again or a second chance on the end screens. Every match prints its "match:"
// line with the gold and keys banked; rewards between matches print an "autoplay:" line, and the last line
// holds the totals, so the lines add up to the saved profile.
class AutoPlayer : public engine::Component {
public:
    // Pause between two taps, as a person reads the screen first [s].
    float thinkTime = 0.8f;

    int matches() const { return matches_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnEndGame(const EventArg&);
    void OnStartGame(const EventArg&);
    void OnPrepare(const EventArg&);
    // Taps the button when it is on screen and can be pressed; false otherwise.
    bool Tap(engine::Button* button);
    bool TapObject(engine::GameObject* go);
    void Decide();
    // Prints what the profile gained since the last line: a match line for a level's end, else a reward line.
    void Report(const char* what, LevelController* level);

    float wait_ = 1.0f;
    bool pressed_ = false;
    engine::Vector2 pressAt_;
    bool playing_ = false;
    int matches_ = 0;
    int secondChances_ = 0;     // taken in the current match
    bool doubleTried_ = false;  // the double-gold offer of this end was considered
    int bossWon_ = 0, awardPlayed_ = 0;
    // Profile as last reported.
    int lastGold_ = 0, lastKeys_ = 0;
    int gold_ = 0, keys_ = 0, level_ = 0;
    bool haveProfile_ = false;
    // The running match: seconds of play, seconds since its Prepare, and when that was on the wall clock.
    float playTime_ = 0, matchTime_ = 0;
    std::chrono::steady_clock::time_point wallStart_;
    // The menu choice being carried out: a power-up start (1 through, 2 invisible), the side, two seekers.
    bool menuPlanned_ = false, planSeeker_ = false, planTwo_ = false;
    int planPower_ = 0;
};

}  // namespace Tamblewick
