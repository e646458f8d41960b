#pragma once
#include "engine/core/Ref.h"
#include "game/flow/UIItemBase.h"

namespace engine {
class Button;
}

namespace Tamblewick {

// Offers a skin won on the skin bar or the wheel; its contents come with the shop.
class SkinAwardPanel : public UIItemBase {
public:
    engine::Ref<engine::Button> closeBtn;

    void Awake() override;
    void ShowAward(int skinId);
    int skinId() const { return _skinId; }

private:
    int _skinId = -1;
};

}  // namespace Tamblewick
