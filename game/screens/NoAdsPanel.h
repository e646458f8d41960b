#pragma once
#include "engine/core/Ref.h"
#include "game/flow/UIItemBase.h"

namespace engine {
class Button;
}

namespace Tamblewick {

// The no-ads offer; its only working control hides the banner.
class NoAdsPanel : public UIItemBase {
public:
    engine::Ref<engine::Button> closeAdsBtn;
    engine::Ref<engine::Button> closeBtn;

    void Awake() override;
    void CloseAds();
};

}  // namespace Tamblewick
