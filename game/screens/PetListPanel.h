#pragma once
#include "engine/core/Ref.h"
#include "game/flow/UIItemBase.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class RectTransform;
}  // namespace engine

namespace Tamblewick {

// The pet shop: one card per pet in a three-column grid; 100 gold for a video.
class PetListPanel : public UIItemBase {
public:
    float AnimTime = 0.3f;  // [s] open and close animations
    engine::Ref<engine::RectTransform> ItemsGroup;
    engine::Ref<engine::RectTransform> ChildPanelRect;
    engine::Ref<engine::GameObject> PetItemUIPfb;
    engine::Ref<engine::Button> closeBtn;
    engine::Ref<engine::Button> adsGoldBtn;

    void Awake() override;
    void OnEnable() override;
    void Show() override;
    void Hide() override;
    void AdsAddGoldBtn();
    void AddGoleEvent();

private:
    engine::Ref<engine::CanvasGroup> _canvasGroup;
};

}  // namespace Tamblewick
