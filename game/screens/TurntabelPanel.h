#pragma once
#include "engine/core/Ref.h"
#include "game/flow/UIItemBase.h"

namespace engine {
class Button;
}

namespace Tamblewick {

class CountingNumber;

// The prize wheel after an award level. Shown with the level's gold; the wheel itself comes later, so for
// now it shows the gold and moves on.
class TurntabelPanel : public UIItemBase {
public:
    engine::Ref<CountingNumber> GoldNumNumber;
    engine::Ref<engine::Button> nextBtn;

    void Awake() override;
    // Shows the wheel and hides the top bar.
    void Show() override;
    // Hides the wheel and brings the top bar back.
    void Hide() override;
    void ShowAndGetTurnAward(int goldNum);

    int goldNum() const { return _goldNum; }

private:
    int _goldNum = 0;
};

}  // namespace Tamblewick
