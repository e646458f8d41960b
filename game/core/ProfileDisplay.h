#pragma once
#include "engine/core/Component.h"

namespace Tamblewick {

// What the data manager asks of the screen that shows the profile (the screen manager is that screen), so
// the profile code needs none of the screens. The data manager reaches the live one through
// engine::SceneSingleton<ProfileDisplay>::Find.
class ProfileDisplay : public engine::Component {
public:
    // Gold display set to the data manager's gold at once, without counting; key display refreshed.
    virtual void UpdatePlayerInfo() = 0;
    // Gold display moves to the data manager's gold: a rise is counted up, a fall is shown at once.
    virtual void UpdateGoldNum() = 0;
    // Key display refreshed; with the drop-in animation when isShowAnim.
    virtual void UpdateKeyNum(bool isShowAnim) = 0;
    // The joystick's display scaled by the profile's JoystickSize.
    virtual void UpdateJoystickSize() = 0;
};

}  // namespace Tamblewick
