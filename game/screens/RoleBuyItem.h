/*
 * Declares a shop card that its creator fills through Init and that afterwards updates itself from
 * its buttons and the skin-change event.
 */
#pragma once
#include <memory>

#include "engine/core/Ref.h"
#include "game/core/PeopleSkinCfg.h"
#include "game/flow/UIItemBase.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Sprite;
class Text;
}  // namespace engine

namespace Tamblewick {

// One card of the skin shop: price and buy button, or owned and selectable.
class RoleBuyItem : public UIItemBase {
public:
    engine::Ref<engine::Image> bgImg;
    engine::Ref<engine::Image> buyBtnImg;
    engine::Ref<engine::Image> roleImg;
    engine::Ref<engine::Button> buyBtn;
    engine::Ref<engine::GameObject> priceObj;
    engine::Ref<engine::Text> priceLab;
    std::shared_ptr<engine::Sprite> bought;
    // Doubles as the selection mark: IsSelected compares the background's sprite with it.
    std::shared_ptr<engine::Sprite> selectedSprite;
    engine::Ref<engine::Button> selectBtn;  // the card itself
    // Set by Init and by a purchase; BuyBtn works only while it is false, SelectBtn only while it
    // is true.
    bool isBought = false;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void Init(bool isBought, const PeopleSkinCfg& peopleSkinConfig, bool isSelect);
    void SelectBtn();
    void BuyBtn();
    void ChangeSkin(const EventArg& obj);

    const PeopleSkinCfg& Config() const { return _peopleSkinConfig; }
    bool IsSelected() const;

private:
    void UpdateBuyState();
    void SetSelected(bool isSelect);

    // The background as Awake found it, put back on deselection.
    std::shared_ptr<engine::Sprite> originalSprite;
    PeopleSkinCfg _peopleSkinConfig;
};

}  // namespace Tamblewick
