/*
 * Takes one shop card from its price to an owned pet. Init fills the card from a config, a click
 * on the buy button pays in gold or by video, and both ways end in GetPet. Selecting takes a
 * longer path: the click asks DataManager to change the pet, while the card's background follows
 * the ChangePet event it listens to while enabled. isBought decides which of the two buttons has
 * an effect.
 */
#include "game/screens/PetBuyItem.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/DataManager.h"
#include "game/core/EventUtil.h"
#include "game/flow/UIManager.h"
#include "game/services/AdManager.h"

namespace Tamblewick {

namespace {
const char* const kNoGold = "金币数量不足 :)";
}

void PetBuyItem::Awake() {
    UIItemBase::Awake();
    // Saved before a selection can replace it. SetSelected(false) puts this sprite back, so Awake
    // must have run by then.
    if (engine::Image* bg = BgImg.get()) OriginalSprite = bg->sprite;
    if (engine::Button* b = BuyBtn.get()) b->onClick.AddListener([this] { BuyBtnEvent(); });
    if (engine::Button* b = SelectBtn.get()) b->onClick.AddListener([this] { SelectBtnEvent(); });
}

void PetBuyItem::OnEnable() {
    UIItemBase::OnEnable();
    EventUtil::AddListener(GameEventType::ChangePet, EventHandler::Bind(this, &PetBuyItem::ChangePet));
}

void PetBuyItem::OnDisable() {
    UIItemBase::OnDisable();
    // Names the same object and method as OnEnable, so that the matching entry is removed.
    EventUtil::RemoveListener(GameEventType::ChangePet, EventHandler::Bind(this, &PetBuyItem::ChangePet));
}

void PetBuyItem::Init(bool owned, const PetCfg& cfg, bool isSelect) {
    gameObject()->SetActive(true);
    _petCfg = cfg;
    isBought = owned;
    if (engine::Image* img = RoleImg.get()) img->sprite = cfg.Sprite;
    UpdateBuyState();
    SetSelected(isSelect);
}

void PetBuyItem::UpdateBuyState() {
    if (isBought) {
        if (engine::Image* img = BuyBtnImg.get()) img->sprite = Bought;
        if (engine::GameObject* p = PriceObj.get()) p->SetActive(false);
        if (engine::Button* b = BuyBtn.get()) b->interactable = false;
        return;
    }
    if (engine::Text* t = PriceLab.get()) t->text = std::to_string(_petCfg.Price);
    // The text "-1" written above stays hidden, since a video card shows the ad sprite instead of
    // a price.
    if (_petCfg.Price == VideoPrice) {
        if (engine::Image* img = BuyBtnImg.get()) img->sprite = AdsBtnSprite;
        if (engine::GameObject* p = PriceObj.get()) p->SetActive(false);
    }
}

void PetBuyItem::SetSelected(bool isSelect) {
    if (engine::Image* bg = BgImg.get()) bg->sprite = isSelect ? SelectedSprite : OriginalSprite;
}

bool PetBuyItem::IsSelected() const {
    const engine::Image* bg = BgImg.get();
    // Without the check on SelectedSprite, a card with neither sprite set would count as selected.
    return bg && SelectedSprite && bg->sprite == SelectedSprite;
}

void PetBuyItem::ChangePet(const EventArg& obj) {
    // Each listening card compares the id with its own, so the old choice loses its mark as the
    // new one gains it. An argument that holds no int is ignored.
    if (const std::int32_t* id = obj.AsInt()) SetSelected(*id == _petCfg.Id);
}

void PetBuyItem::SelectBtnEvent() {
    if (isBought) DataManager::Instance()->ChangePet(_petCfg.Id);
}

void PetBuyItem::BuyBtnEvent() {
    if (isBought) return;
    // Must come before the gold test: a price of -1 would pass it, and the charge of -(-1) would
    // add 1 gold.
    if (_petCfg.Price == VideoPrice) {
        if (AdManager* ad = AdManager::Instance()) ad->ShowVideo([this] { GetPet(); });
        return;
    }
    DataManager* dm = DataManager::Instance();
    // Gold equal to the price is enough: 300 for a price of 300 buys the pet.
    if (dm->PlayerData.Gold < _petCfg.Price) {
        if (UIManager* ui = UIManager::Instance()) ui->ShowMsg(kNoGold);
        return;
    }
    dm->UpdateGoldNum(-_petCfg.Price);
    GetPet();
}

void PetBuyItem::GetPet() {
    DataManager::Instance()->AddPet(_petCfg.Id);
    if (engine::Button* b = BuyBtn.get()) b->interactable = false;
    isBought = true;
    UpdateBuyState();
}

ENGINE_COMPONENT(PetBuyItem) {
    type.Base<UIItemBase>()
        .Field("BgImg", &PetBuyItem::BgImg)
        .Field("BuyBtnImg", &PetBuyItem::BuyBtnImg)
        .Field("RoleImg", &PetBuyItem::RoleImg)
        .Field("BuyBtn", &PetBuyItem::BuyBtn)
        .Field("PriceObj", &PetBuyItem::PriceObj)
        .Field("PriceLab", &PetBuyItem::PriceLab)
        .Field("Bought", &PetBuyItem::Bought)
        .Field("SelectedSprite", &PetBuyItem::SelectedSprite)
        .Field("AdsBtnSprite", &PetBuyItem::AdsBtnSprite)
        .Field("SelectBtn", &PetBuyItem::SelectBtn);
}

}  // namespace Tamblewick
