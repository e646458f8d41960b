/*
 * Runs one card of the skin shop, from the first fill to purchase and selection. Init stores the
 * skin and draws the card; after that the two buttons act through DataManager, and the ChangeSkin
 * event moves the highlight. isBought decides which button has an effect, while the selected state
 * lives only in the background's sprite.
 */
#include "game/screens/RoleBuyItem.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/DataManager.h"
#include "game/core/EventUtil.h"
#include "game/core/PrefabsManager.h"
#include "game/flow/UIManager.h"

namespace Tamblewick {

namespace {
const char* const kNoGold = "金币数量不足 :)";
}

void RoleBuyItem::Awake() {
    UIItemBase::Awake();
    // Must be read before SetSelected first swaps the sprite, or a deselected card would have no
    // normal background to return to.
    if (engine::Image* bg = bgImg.get()) originalSprite = bg->sprite;
    if (engine::Button* b = buyBtn.get()) b->onClick.AddListener([this] { BuyBtn(); });
    if (engine::Button* b = selectBtn.get()) b->onClick.AddListener([this] { SelectBtn(); });
}

void RoleBuyItem::OnEnable() {
    UIItemBase::OnEnable();
    EventUtil::AddListener(GameEventType::ChangeSkin, EventHandler::Bind(this, &RoleBuyItem::ChangeSkin));
}

void RoleBuyItem::OnDisable() {
    UIItemBase::OnDisable();
    // Names the same object and method as OnEnable, so the pair matches and a disabled card stops
    // listening.
    EventUtil::RemoveListener(GameEventType::ChangeSkin, EventHandler::Bind(this, &RoleBuyItem::ChangeSkin));
}

void RoleBuyItem::Init(bool owned, const PeopleSkinCfg& cfg, bool isSelect) {
    gameObject()->SetActive(true);
    _peopleSkinConfig = cfg;
    isBought = owned;
    PrefabsManager* pm = PrefabsManager::Instance();
    // The picture is looked up in the atlas by the skin's Name; without an atlas it is cleared
    // rather than left showing the prefab's picture.
    if (engine::Image* img = roleImg.get())
        img->sprite = pm->peopleAtlas ? pm->peopleAtlas->GetSprite(cfg.Name) : nullptr;
    UpdateBuyState();
    SetSelected(isSelect);
}

void RoleBuyItem::UpdateBuyState() {
    if (isBought) {
        if (engine::Image* img = buyBtnImg.get()) img->sprite = bought;
        if (engine::GameObject* p = priceObj.get()) p->SetActive(false);
        if (engine::Button* b = buyBtn.get()) b->interactable = false;
        return;
    }
    if (engine::Text* t = priceLab.get()) t->text = std::to_string(_peopleSkinConfig.Price);
}

void RoleBuyItem::SetSelected(bool isSelect) {
    if (engine::Image* bg = bgImg.get()) bg->sprite = isSelect ? selectedSprite : originalSprite;
}

bool RoleBuyItem::IsSelected() const {
    const engine::Image* bg = bgImg.get();
    // With selectedSprite unset, a background without a sprite would compare equal to it, hence
    // the extra test.
    return bg && selectedSprite && bg->sprite == selectedSprite;
}

void RoleBuyItem::ChangeSkin(const EventArg& obj) {
    // Each listening card compares the id with its own, so the event for id 3 highlights card 3
    // and resets the others. An argument that is not an int changes nothing.
    if (const std::int32_t* id = obj.AsInt()) SetSelected(*id == _peopleSkinConfig.Id);
}

void RoleBuyItem::SelectBtn() {
    // The highlight is not touched here; it follows from the ChangeSkin event.
    if (isBought) DataManager::Instance()->ChangeSkin(_peopleSkinConfig.Id);
}

void RoleBuyItem::BuyBtn() {
    if (isBought) return;
    DataManager* dm = DataManager::Instance();
    // Gold equal to the price is enough: at price 500, 500 buys and 499 only shows the message.
    if (dm->PlayerData.Gold < _peopleSkinConfig.Price) {
        if (UIManager* ui = UIManager::Instance()) ui->ShowMsg(kNoGold);
        return;
    }
    dm->UpdateGoldNum(-_peopleSkinConfig.Price);
    dm->AddSkin(_peopleSkinConfig.Id);
    if (engine::Button* b = buyBtn.get()) b->interactable = false;
    // Set before UpdateBuyState, which reads it to switch the card to its owned look. Buying does
    // not select the skin.
    isBought = true;
    UpdateBuyState();
}

ENGINE_COMPONENT(RoleBuyItem) {
    type.Base<UIItemBase>()
        .Field("bgImg", &RoleBuyItem::bgImg)
        .Field("buyBtnImg", &RoleBuyItem::buyBtnImg)
        .Field("roleImg", &RoleBuyItem::roleImg)
        .Field("buyBtn", &RoleBuyItem::buyBtn)
        .Field("priceObj", &RoleBuyItem::priceObj)
        .Field("priceLab", &RoleBuyItem::priceLab)
        .Field("bought", &RoleBuyItem::bought)
        .Field("selectedSprite", &RoleBuyItem::selectedSprite)
        .Field("selectBtn", &RoleBuyItem::selectBtn);
}

}  // namespace Tamblewick
