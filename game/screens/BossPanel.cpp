#include "game/screens/BossPanel.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/UIManager.h"

namespace Tamblewick {

void BossPanel::Awake() {
    UIItemBase::Awake();
    if (engine::GameObject* b = BtnObj.get())
        if (engine::Button* btn = b->GetComponent<engine::Button>()) btn->onClick.AddListener([this] { Hide(); });
}

void BossPanel::Show() {
    UIItemBase::Show();
    if (engine::GameObject* o = OtherObj.get()) o->SetActive(false);
    if (engine::GameObject* b = BtnObj.get()) b->SetActive(false);
    auto reveal = [this] {
        if (engine::GameObject* o = OtherObj.get()) o->SetActive(true);
        if (engine::GameObject* b = BtnObj.get()) b->SetActive(true);
    };
    engine::RectTransform* boss = BossRect.get();
    if (!boss) {
        reveal();
        return;
    }
    engine::DOPunchScale(boss, {2, 2, 1}, 0.7f, 3, 0.5f).SetLink(this).OnComplete(reveal);
}

void BossPanel::Hide() {
    if (gameObject()->activeSelf())
        if (UIManager* ui = UIManager::Instance()) ui->CheckIsShowKeyBox();
    UIItemBase::Hide();
}

ENGINE_COMPONENT(BossPanel) {
    type.Base<UIItemBase>()
        .Field("BossRect", &BossPanel::BossRect)
        .Field("OtherObj", &BossPanel::OtherObj)
        .Field("BtnObj", &BossPanel::BtnObj);
}

}  // namespace Tamblewick
