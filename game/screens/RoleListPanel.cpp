/*
 * Fills the skin shop with fresh cards on every Show and animates its opening and closing. Show
 * marks each card as owned or selected from the player's data, then sizes the group to the number
 * made. PlayOpen and PlayClose take the panel as a parameter and link their tweens to it, so each
 * can cancel what the other left running.
 */
#include "game/screens/RoleListPanel.h"

#include <algorithm>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/core/DataManager.h"
#include "game/core/MarkTools.h"
#include "game/core/PrefabsManager.h"
#include "game/screens/RoleBuyItem.h"
#include "game/services/AdManager.h"
#include "game/services/TDManager.h"

namespace Tamblewick {

float RoleListPanel::GroupHeight(int n, const engine::GridLayoutGroup& grid) {
    // The division is in floats: 7 cards give 3 rows, 8 give 3.33. With cells 100 high and spacing
    // 10 that is 330 and about 367, never less than the full rows need.
    const float rows = static_cast<float>(n + 2) / static_cast<float>(Columns);
    return rows * grid.cellSize.y + rows * grid.spacing.y;
}

void RoleListPanel::FitGroup(engine::RectTransform* group, int n) {
    if (!group) return;
    if (engine::GridLayoutGroup* grid = group->gameObject()->GetComponent<engine::GridLayoutGroup>())
        group->SetSizeWithCurrentAnchors(1, GroupHeight(n, *grid));
}

void RoleListPanel::PlayOpen(UIItemBase& panel, engine::CanvasGroup* group, engine::RectTransform* body, float time) {
    // A close still running would hide the panel again when its fade ends.
    engine::Tweens::Kill(&panel);
    // Start values are set each time, because a cancelled close can leave the group faded and the
    // body enlarged.
    if (group) {
        group->alpha = 0.5f;
        engine::DOFade(group, 1, time).SetLink(&panel);
    }
    if (body) {
        body->SetLocalScale({0.8f, 0.8f, 0.8f});
        engine::DOScale(body, {1, 1, 1}, time).SetLink(&panel);
    }
}

void RoleListPanel::PlayClose(UIItemBase& panel, engine::CanvasGroup* group, engine::RectTransform* body, float time) {
    // With nothing visible to fade, or no group whose fade could end in the callback, the panel is
    // switched off at once.
    if (!panel.gameObject()->activeInHierarchy() || !group) {
        panel.UIItemBase::Hide();
        return;
    }
    engine::Tweens::Kill(&panel);
    if (body) engine::DOScale(body, {1.2f, 1.2f, 1.2f}, time).SetLink(&panel);
    UIItemBase* p = &panel;
    // The call names the base Hide on purpose: RoleListPanel's own Hide calls PlayClose, so a
    // virtual call would start the closing again instead of switching off.
    engine::DOFade(group, 0, time).SetLink(&panel).OnComplete([p] { p->UIItemBase::Hide(); });
}

void RoleListPanel::Awake() {
    UIItemBase::Awake();
    // Fetched here so that it is ready when OnEnable plays the opening.
    _canvasGroup = GetComponent<engine::CanvasGroup>();
    if (engine::Button* b = closeBtn.get()) b->onClick.AddListener([this] { Hide(); });
    if (engine::Button* b = adsGoldBtn.get()) b->onClick.AddListener([this] { AdsAddGoldBtn(); });
}

void RoleListPanel::OnEnable() {
    UIItemBase::OnEnable();
    PlayOpen(*this, _canvasGroup.get(), ChildPanelRect.get(), AnimTime);
}

void RoleListPanel::Show() {
    // Already active (maybe closing): the enable step does not run, so open here.
    const bool wasActive = gameObject()->activeSelf();
    UIItemBase::Show();
    if (wasActive) PlayOpen(*this, _canvasGroup.get(), ChildPanelRect.get(), AnimTime);
    engine::RectTransform* group = itemGroup.get();
    if (!group) return;
    // Old cards go first; otherwise each opening would add another full set, with outdated
    // ownership.
    MarkTools::RemoveChild(group, false);
    PrefabsManager* pm = PrefabsManager::Instance();
    const PlayerDataEntity& profile = DataManager::Instance()->PlayerData;
    engine::GameObject* pfb = pm->roleItemUIPfb.get();
    int n = 0;
    for (const PeopleSkinCfg& cfg : pm->PeopleConfigEntities) {
        if (!pfb) break;
        engine::GameObject* card = engine::Instantiate(pfb, group);
        const bool owned = std::find(profile.Skins.begin(), profile.Skins.end(), cfg.Id) != profile.Skins.end();
        if (RoleBuyItem* item = card->GetComponent<RoleBuyItem>()) item->Init(owned, cfg, cfg.Id == profile.SkinId);
        ++n;
    }
    // Uses the count of cards just made, which stays 0 when the prefab is missing.
    FitGroup(group, n);
}

void RoleListPanel::Hide() { PlayClose(*this, _canvasGroup.get(), ChildPanelRect.get(), AnimTime); }

void RoleListPanel::AdsAddGoldBtn() {
    // The gold is added in the callback, not here; without an AdManager the button does nothing.
    if (AdManager* ad = AdManager::Instance()) ad->ShowVideo([this] { AddGoleEvent(); });
}

void RoleListPanel::AddGoleEvent() {
    DataManager::Instance()->UpdateGoldNum(100);
    TDManager::AdVideoEvent("双倍金币", false);
}

ENGINE_COMPONENT(RoleListPanel) {
    type.Base<UIItemBase>()
        .Field("AnimTime", &RoleListPanel::AnimTime)
        .Field("itemGroup", &RoleListPanel::itemGroup)
        .Field("ChildPanelRect", &RoleListPanel::ChildPanelRect)
        .Field("closeBtn", &RoleListPanel::closeBtn)
        .Field("adsGoldBtn", &RoleListPanel::adsGoldBtn);
}

}  // namespace Tamblewick
