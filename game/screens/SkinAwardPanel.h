#pragma once
#include "engine/core/Ref.h"
#include "game/flow/UIItemBase.h"

namespace engine {
class Button;
class Image;
class RectTransform;
}  // namespace engine

namespace Tamblewick {

// Offers one skin for a video; the close button declines.
class SkinAwardPanel : public UIItemBase {
public:
    engine::Ref<engine::RectTransform> PanelRect;
    engine::Ref<engine::Image> SkinImg;
    engine::Ref<engine::Button> adBtn;
    engine::Ref<engine::Button> closeBtn;

    void Awake() override;
    void Show() override;
    void ShowAward(int skinId);
    void AdBtnEvent();
    void AdEvent();

    int SkinId() const { return _skinId; }

private:
    int _skinId = -1;
};

}  // namespace Tamblewick
