/*
 * Rebuilds the pet shop each time it is shown and animates it with helpers from RoleListPanel.
 * Show clears the grid, makes one card per config entry and hands it its owned and selected state;
 * from then on the cards handle buying and selecting themselves. A separate button pays out gold
 * after a video.
 */
#include "game/screens/PetListPanel.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/core/DataManager.h"
#include "game/core/MarkTools.h"
#include "game/screens/PetBuyItem.h"
#include "game/screens/RoleListPanel.h"
#include "game/services/AdManager.h"
#include "game/services/TDManager.h"

namespace Tamblewick {

void PetListPanel::Awake() {
    UIItemBase::Awake();
    _canvasGroup = GetComponent<engine::CanvasGroup>();
    if (engine::Button* b = closeBtn.get()) b->onClick.AddListener([this] { Hide(); });
    if (engine::Button* b = adsGoldBtn.get()) b->onClick.AddListener([this] { AdsAddGoldBtn(); });
}

void PetListPanel::OnEnable() {
    UIItemBase::OnEnable();
    // Covers a panel that was inactive; Show starts the animation itself for one already active.
    RoleListPanel::PlayOpen(*this, _canvasGroup.get(), ChildPanelRect.get(), AnimTime);
}

void PetListPanel::Show() {
    // Already active (maybe closing): the enable step does not run, so open here.
    const bool wasActive = gameObject()->activeSelf();
    // wasActive has to be read before this call, which activates the panel.
    UIItemBase::Show();
    if (wasActive) RoleListPanel::PlayOpen(*this, _canvasGroup.get(), ChildPanelRect.get(), AnimTime);
    engine::RectTransform* group = ItemsGroup.get();
    if (!group) return;
    // Old cards go first, or a further Show would add a second set beside them.
    MarkTools::RemoveChild(group, false);
    DataManager* dm = DataManager::Instance();
    const PlayerDataEntity& profile = dm->PlayerData;
    engine::GameObject* pfb = PetItemUIPfb.get();
    int n = 0;
    if (dm->PetCfgData && pfb)
        for (const PetCfg& cfg : dm->PetCfgData->PetCfgs) {
            engine::GameObject* card = engine::Instantiate(pfb, group);
            // A null Pets list means that no pet is owned.
            const bool owned =
                profile.Pets && std::find(profile.Pets->begin(), profile.Pets->end(), cfg.Id) != profile.Pets->end();
            if (PetBuyItem* item = card->GetComponent<PetBuyItem>()) item->Init(owned, cfg, cfg.Id == profile.PetId);
            // Counts a card even if its prefab lacks PetBuyItem, as it still takes a place in the
            // grid.
            ++n;
        }
    RoleListPanel::FitGroup(group, n);
}

// Does not call UIItemBase::Hide here but leaves the closing to PlayClose.
void PetListPanel::Hide() { RoleListPanel::PlayClose(*this, _canvasGroup.get(), ChildPanelRect.get(), AnimTime); }

void PetListPanel::AdsAddGoldBtn() {
    if (AdManager* ad = AdManager::Instance()) ad->ShowVideo([this] { AddGoleEvent(); });
}

// Passed as the video's callback, so the tap by itself pays nothing.
void PetListPanel::AddGoleEvent() {
    DataManager::Instance()->UpdateGoldNum(100);
    TDManager::AdVideoEvent("双倍金币", false);
}

ENGINE_COMPONENT(PetListPanel) {
    type.Base<UIItemBase>()
        .Field("AnimTime", &PetListPanel::AnimTime)
        .Field("ItemsGroup", &PetListPanel::ItemsGroup)
        .Field("ChildPanelRect", &PetListPanel::ChildPanelRect)
        .Field("PetItemUIPfb", &PetListPanel::PetItemUIPfb)
        .Field("closeBtn", &PetListPanel::closeBtn)
        .Field("adsGoldBtn", &PetListPanel::adsGoldBtn);
}

}  // namespace Tamblewick
