/*
 * Opens the chest panel and, when it closes on the way to the next level, asks for that level to
 * be built.
 */
#include "game/screens/BoxAwardPanel.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/core/EventUtil.h"
#include "game/services/TDManager.h"

namespace Tamblewick {

ENGINE_COMPONENT(BoxAwardPanel) {
    type.Base<UIItemBase>()
        .Field("CloseBtnsObj", &BoxAwardPanel::CloseBtnsObj)
        .Field("closeBtn", &BoxAwardPanel::closeBtn);
}

void BoxAwardPanel::Awake() {
    UIItemBase::Awake();
    if (engine::Button* b = closeBtn.get()) b->onClick.AddListener([this] { OnOff(); });
}

void BoxAwardPanel::Show(const std::vector<int>& boxList, bool isNextLevel) {
    UIItemBase::Show();
    // Kept for OnOff, which runs later and gets no arguments.
    _isNextLevel = isNextLevel;
    _boxList = boxList;
    // Until the boxes can be opened the way out is shown at once.
    if (engine::GameObject* c = CloseBtnsObj.get()) c->SetActive(true);
}

void BoxAwardPanel::OnOff() {
    UIItemBase::OnOff();
    // Checked after the base toggle: an inactive object means this call closed the panel, so
    // opening it sends no InitLevel.
    if (!gameObject()->activeSelf() && _isNextLevel) {
        EventUtil::SendMessage(GameEventType::InitLevel);
    }
    TDManager::AdVideoEvent("宝箱钥匙", false);
}

}  // namespace Tamblewick
