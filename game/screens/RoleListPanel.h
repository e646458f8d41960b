#pragma once
#include "engine/core/Ref.h"
#include "game/flow/UIItemBase.h"

namespace engine {
class Button;
class CanvasGroup;
class GridLayoutGroup;
class RectTransform;
}  // namespace engine

namespace Tamblewick {

// The skin shop: one card per skin in a three-column grid; 100 gold for a video.
class RoleListPanel : public UIItemBase {
public:
    static constexpr int Columns = 3;

    float AnimTime = 0.3f;  // [s] open and close animations
    engine::Ref<engine::RectTransform> itemGroup;
    engine::Ref<engine::RectTransform> ChildPanelRect;
    engine::Ref<engine::Button> closeBtn;
    engine::Ref<engine::Button> adsGoldBtn;

    void Awake() override;
    void OnEnable() override;
    void Show() override;
    void Hide() override;
    void AdsAddGoldBtn();
    void AddGoleEvent();

    // Height of a three-column grid of n cards: fractional rows, no rounding.
    static float GroupHeight(int n, const engine::GridLayoutGroup& grid);
    // Open animation from half alpha and 0.8 scale; close animation to 1.2 and transparent, then off.
    static void PlayOpen(UIItemBase& panel, engine::CanvasGroup* group, engine::RectTransform* body, float time);
    static void PlayClose(UIItemBase& panel, engine::CanvasGroup* group, engine::RectTransform* body, float time);
    // Sizes the card group for its children.
    static void FitGroup(engine::RectTransform* group, int n);

private:
    engine::Ref<engine::CanvasGroup> _canvasGroup;
};

}  // namespace Tamblewick
