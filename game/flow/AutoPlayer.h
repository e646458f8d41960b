#pragma once
#include <chrono>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "game/core/EventArg.h"
#include "game/flow/StickThumb.h"

namespace engine {
class Button;
class GameObject;
class PathRequester;
class Selectable;
class Transform;
}  // namespace engine

namespace Tamblewick {

class LevelController;
class PetListPanel;
class RoleListPanel;
class SettingPanel;

// The --autoplay bot: plays as a person would, through a person's inputs only. It taps visible buttons
// (a press, then the release a frame later) and hands the match to the player input bot, which steers with a
// thumb on the on-screen stick. A seeded random policy picks the side and the seeker count on the menu and
// chooses next level, play again or a second chance on the end screens. Between matches it now and then
// visits the skin and pet shops (buying what it can afford and putting it on), tries the settings once,
// takes rewards for a video, opens the key chest and takes the wheel's extra spin. Every match prints its
// "match:" line with the gold and keys banked; every action prints an "autoplay:" line with what it brought
// (videos name their analytics event), rewards between matches another, and the last line holds the totals,
// so the lines add up to the saved profile. At each match start a "wearing" line reads the skin and pet off
// the player's character and the pet; at its end a "pet" line tells how the pet followed.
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
    // Taps the point at fraction (fx, fy) of the control's rectangle (a slider's track).
    bool TapAt(engine::Selectable* target, float fx, float fy);
    void Decide();
    bool DecideShop(RoleListPanel* skins, PetListPanel* pets);
    bool DecideSettings(SettingPanel& settings);
    bool DecideMenuVisit();
    // Prints what the profile gained since the last line: a match line for a level's end, else a reward line
    // (always printed when `force`).
    void Report(const char* what, LevelController* level, bool force = false);
    // The action of the tap just made; its line is printed once the tap has taken effect.
    void Act(std::string what);
    void Flush();
    void PrintWearing();
    // A key in the level is worth a detour: the bot walks there itself, then hands back to the player bot.
    void KeyRun();
    void EndKeyRun(bool got);
    void Thumb(const engine::Vector3& worldDir);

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
    std::string pending_;
    // Menu visits: 1 skin shop, 2 pet shop, 3 settings; the shop visit under way.
    int planVisit_ = 0;
    bool settingsDone_ = false;
    int menuVisits_ = 0;
    bool shopGoldTried_ = false;
    int shopBought_ = -1;  // id bought in this visit, to put on next
    bool shopSelected_ = false;
    int settingStep_ = 0;
    bool wheelAdTried_ = false, skinAwardSeen_ = false, chestAdTried_ = false;
    int wheelGrants_ = 0;
    // The pet over the running match: how far it walked and how often it stayed close to the player.
    engine::Ref<engine::Transform> petTrans_, playerTrans_;
    engine::Vector3 petLast_;
    float petTravel_ = 0;
    int petFrames_ = 0, petNear_ = 0;
    // The key run of the running match.
    engine::Ref<engine::Transform> key_;
    engine::Ref<engine::PathRequester> keyPath_;
    std::vector<engine::Vector3> keyCorners_;
    size_t keyNext_ = 0;
    bool keyRun_ = false, keyTried_ = false;
    float keyTime_ = 0, keyReplan_ = 0;
    StickThumb thumb_{8};  // the stick's thumb while the bot walks to a key
};

}  // namespace Tamblewick
