/*
 * Shows the boss announcement with a punch on BossRect's scale, and on closing asks the UI manager
 * for the key box check. The button closes it through the same Hide that other callers use.
 */
#include "game/screens/BossPanel.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/UIManager.h"

namespace Tamblewick {

ENGINE_COMPONENT(BossPanel) {
    type.Base<UIItemBase>().Field("BossRect", &BossPanel::BossRect).Field("BtnObj", &BossPanel::BtnObj);
}

void BossPanel::Awake() {
    UIItemBase::Awake();
    if (engine::Button* b = BtnObj.get()) b->onClick.AddListener([this] { Hide(); });
}

void BossPanel::Show() {
    UIItemBase::Show();
    if (engine::RectTransform* r = BossRect.get()) engine::DOPunchScale(r, {0.2f, 0.2f, 0.2f}, 0.6f, 3, 0);
}

void BossPanel::Hide() {
    // Read before the base Hide can change it, so hiding a panel that is already inactive does not
    // start the check again.
    const bool wasShown = gameObject()->activeSelf();
    if (wasShown)
        if (UIManager* ui = UIManager::Instance()) ui->CheckIsShowKeyBox();
    UIItemBase::Hide();
}

}  // namespace Tamblewick
