/*
 * Shows a message by writing the text before the panel is switched on, so the previous message
 * never appears.
 */
#include "game/screens/TipsPanel.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Text.h"

namespace Tamblewick {

ENGINE_COMPONENT(TipsPanel) { type.Base<UIItemBase>().Field("MsgText", &TipsPanel::MsgText); }

void TipsPanel::Show(const std::string& msg) {
    if (engine::Text* t = MsgText.get()) t->text = msg;
    UIItemBase::Show();
}

}  // namespace Tamblewick
