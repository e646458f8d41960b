#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/core/ProfileDisplay.h"

#include <vector>

namespace engine {
class Joystick;
class Text;
}  // namespace engine

namespace Tamblewick {

// The screen manager of the game scene: owns the panels and switches them as a level is chosen, prepared,
// played and ended. So far only what the data manager asks of it: the gold and key displays of the top
// bar and the joystick size. The displayed values sit in fields until the widgets that draw them exist.
class UIManager : public ProfileDisplay {
public:
    // --- editor fields
    engine::Ref<engine::Transform> JoystickTrans;    // the joystick's display area, scaled by the size setting
    engine::Ref<engine::Joystick> variableJoystick;  // the movement stick the player's character reads
    // Off-screen indicators lent to computer seekers, one slot per seeker of a match (two at most).
    std::vector<engine::Ref<engine::Transform>> warnSigns;
    std::vector<engine::Ref<engine::Transform>> SeekerSigns;
    // Top bar labels (optional): level number, gold and keys.
    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::Text> goldText;
    engine::Ref<engine::Text> keyText;

    // --- what the top bar and the joystick show now
    int goldDisplayNum = 0;     // number the gold display shows
    int goldDisplayTarget = 0;  // where the gold display is counting to (equal when not counting)
    int keyDisplayNum = 0;      // number the key display shows
    int keyDropAnimCount = 0;   // drop-in animations of the key display played so far
    float joystickScale = 1;    // uniform scale given to JoystickTrans
    int levelNum = 0;           // level number of the main menu; its label is off at 0
    int peopleTotalNum = 0;     // hider markers of the in-game display
    int caughtPeopleNum = 0;    // hider markers drawn as caught

    // The screen manager of the scene, found on first use; none is created (null when the scene has none).
    static UIManager* Instance();

    // Gold display set to the data manager's gold at once, without counting; key display refreshed.
    void UpdatePlayerInfo() override;
    // Gold display moves to the data manager's gold: a rise is counted up, a fall is shown at once.
    void UpdateGoldNum() override;
    // Key display refreshed; with the drop-in animation when isShowAnim.
    void UpdateKeyNum(bool isShowAnim) override;
    // JoystickTrans scaled uniformly by 0.5 + 0.5 × the profile's JoystickSize.
    void UpdateJoystickSize() override;
    // The level number the main menu shows (Order + 1; 0 hides the label).
    void SetLevelNum(int level) { levelNum = level; }
    // Number of hider markers the in-game display builds.
    void SetPeopleTotalNum(int num) { peopleTotalNum = num; }
    // Number of hider markers drawn as caught (the player's side decides their look).
    void SetCaughtPeopleNum(int num, bool) { caughtPeopleNum = num; }

    void OnDestroy() override;
    // Writes the displayed numbers into the labels when they changed.
    void LateUpdate() override;

private:
    int shownLevel_ = -1, shownGold_ = -1, shownKey_ = -1;
};

}  // namespace Tamblewick
