#pragma once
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

// The --autoplay bot: plays as a person would, through a person's inputs only. It taps visible buttons
// (a press, then the release a frame later) and holds movement keys. A seeded random policy picks the side
// and the seeker count on the menu and chooses next level, play again or a second chance on the end
// screens. After every match it prints one "autoplay:" line with what the profile gained since the
// previous line; when it is destroyed it prints the totals.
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
    // Taps the button when it is on screen and can be pressed; false otherwise.
    bool Tap(engine::Button* button);
    bool TapObject(engine::GameObject* go);
    void Decide();
    void Move();
    // Lets go of the keys and, with stickToo, of the stick.
    void ReleaseKeys(bool stickToo = true);
    void Report(const std::string& what);

    float wait_ = 1.0f;
    bool pressed_ = false;
    engine::Vector2 pressAt_;
    float moveTime_ = 0;
    int heldKeys_ = 0;  // bit set of W A S D
    bool stickHeld_ = false, stickMoved_ = false;
    engine::Vector2 stickAt_;
    bool playing_ = false;
    int matches_ = 0;
    int secondChances_ = 0;  // taken in the current match
    int bossWon_ = 0, awardPlayed_ = 0;
    // Profile as last reported.
    int lastGold_ = 0, lastKeys_ = 0;
    int gold_ = 0, keys_ = 0, level_ = 0;
    bool haveProfile_ = false;
    std::string lastSide_;
    // The menu choice being carried out: a power-up start (1 through, 2 invisible), the side, two seekers.
    bool menuPlanned_ = false, planSeeker_ = false, planTwo_ = false;
    int planPower_ = 0;
};

}  // namespace Tamblewick
