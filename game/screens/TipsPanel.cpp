#include "game/screens/TipsPanel.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace Tamblewick {

void TipsPanel::Awake() {
    UIItemBase::Awake();
    if (engine::Button* b = closeBtn.get()) b->onClick.AddListener([this] { Hide(); });
}

void TipsPanel::Show(const std::string& msg) {
    if (engine::Text* t = MsgText.get()) t->text = msg;
    Show();
}

ENGINE_COMPONENT(TipsPanel) {
    type.Base<UIItemBase>().Field("MsgText", &TipsPanel::MsgText).Field("closeBtn", &TipsPanel::closeBtn);
}

}  // namespace Tamblewick
