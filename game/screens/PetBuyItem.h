/*
 * Declares a shop card whose picture, price and buttons follow from one pet config and an owned
 * flag.
 */
#pragma once
#include <memory>

#include "engine/core/Ref.h"
#include "game/core/PetCfg.h"
#include "game/flow/UIItemBase.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Sprite;
class Text;
}  // namespace engine

namespace Tamblewick {

// One card of the pet shop: bought with gold, or for a video when its price is -1.
class PetBuyItem : public UIItemBase {
public:
    static constexpr int VideoPrice = -1;

    // Its sprite doubles as the selection state, which IsSelected reads back.
    engine::Ref<engine::Image> BgImg;
    engine::Ref<engine::Image> BuyBtnImg;
    engine::Ref<engine::Image> RoleImg;
    engine::Ref<engine::Button> BuyBtn;
    engine::Ref<engine::GameObject> PriceObj;
    engine::Ref<engine::Text> PriceLab;
    std::shared_ptr<engine::Sprite> Bought;
    std::shared_ptr<engine::Sprite> SelectedSprite;
    std::shared_ptr<engine::Sprite> AdsBtnSprite;
    engine::Ref<engine::Button> SelectBtn;  // the card itself
    // Set by Init and GetPet; once true, buying is refused and selecting is allowed.
    bool isBought = false;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void Init(bool isBought, const PetCfg& petCfg, bool isSelect);
    void SelectBtnEvent();
    void BuyBtnEvent();
    void GetPet();
    void ChangePet(const EventArg& obj);

    const PetCfg& Config() const { return _petCfg; }
    bool IsSelected() const;

private:
    void UpdateBuyState();
    void SetSelected(bool isSelect);

    // Background found in Awake, shown while the card is not selected.
    std::shared_ptr<engine::Sprite> OriginalSprite;
    // The card's own copy, so it does not depend on the object passed to Init.
    PetCfg _petCfg;
};

}  // namespace Tamblewick
