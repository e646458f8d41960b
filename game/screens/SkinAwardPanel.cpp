/*
 * Opens the award panel for a given skin and closes it by its button; the id is stored before
 * Show, so it is current once the panel appears.
 */
#include "game/screens/SkinAwardPanel.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Button.h"

namespace Tamblewick {

ENGINE_COMPONENT(SkinAwardPanel) { type.Base<UIItemBase>().Field("closeBtn", &SkinAwardPanel::closeBtn); }

void SkinAwardPanel::Awake() {
    UIItemBase::Awake();
    if (engine::Button* b = closeBtn.get()) b->onClick.AddListener([this] { Hide(); });
}

void SkinAwardPanel::ShowAward(int skinId) {
    _skinId = skinId;
    Show();
}

}  // namespace Tamblewick
