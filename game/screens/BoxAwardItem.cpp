/*
 * Turns a tap on a box into a spent key and a revealed award. Init first gives the box its index,
 * its panel and a skin id; a click then runs ButtonEvent, which pays gold or shows the skin, marks
 * the box opened, takes one key and reports to the panel. The _opened flag is never reset here, so
 * a box opens once.
 */
#include "game/screens/BoxAwardItem.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/DataManager.h"
#include "game/core/PrefabsManager.h"
#include "game/flow/UIManager.h"
#include "game/screens/BoxAwardPanel.h"

namespace Tamblewick {

void BoxAwardItem::Awake() {
    UIItemBase::Awake();
    if (engine::Button* b = btn.get()) b->onClick.AddListener([this] { ButtonEvent(); });
}

void BoxAwardItem::OnEnable() {
    UIItemBase::OnEnable();
    if (engine::Text* t = numLab.get()) t->gameObject()->SetActive(false);
}

void BoxAwardItem::Init(int index, BoxAwardPanel* boxAwardPanel, int skinId) {
    awardIndex = index;
    _boxAwardPanel = boxAwardPanel;
    _skinId = skinId;
}

// Looks only at the box, not at the player's keys: index 0 passes with any skin id, index -1 only
// with a skin id above 0.
bool BoxAwardItem::CanOpen() const {
    if (_opened) return false;
    return awardIndex >= 0 || _skinId > 0;
}

void BoxAwardItem::ButtonEvent() {
    DataManager* dm = DataManager::Instance();
    if (_opened || dm->PlayerData.Key <= 0) return;
    if (awardIndex < 0) {
        if (_skinId <= 0) return;
        if (UIManager* ui = UIManager::Instance()) ui->ShowSkinAward(_skinId);
        if (engine::Image* img = itemImg.get())
            img->sprite = PrefabsManager::Instance()->GetSkinSpriteBySkinId(_skinId);
    } else {
        // An index past the list ends the tap before a key is taken; with 8 rewards, index 8
        // returns here.
        if (awardIndex >= static_cast<int>(dm->KeyRewardList.size())) return;
        const int amount = dm->KeyRewardList[static_cast<size_t>(awardIndex)];
        if (engine::Text* t = numLab.get()) {
            t->gameObject()->SetActive(true);
            t->text = std::to_string(amount);
        }
        dm->UpdateGoldNum(amount);
        if (engine::Image* img = itemImg.get()) img->sprite = goldIcon;
    }
    // Sizing follows the sprite swap, since the native size comes from the sprite now set.
    if (engine::Image* img = itemImg.get()) img->SetNativeSize();
    _opened = true;
    dm->UpdateKey(-1);
    if (engine::Button* b = btn.get()) b->interactable = false;
    // Told last, the panel finds IsOpened already true and the key already taken.
    if (BoxAwardPanel* p = _boxAwardPanel.get()) p->KeyUseEvent();
}

ENGINE_COMPONENT(BoxAwardItem) {
    type.Base<UIItemBase>()
        .Field("itemImg", &BoxAwardItem::itemImg)
        .Field("numLab", &BoxAwardItem::numLab)
        .Field("btn", &BoxAwardItem::btn)
        .Field("goldIcon", &BoxAwardItem::goldIcon)
        .Field("awardIndex", &BoxAwardItem::awardIndex);
}

}  // namespace Tamblewick
