/*
 * Hooks the button on its own object when waking, and searches for the enclosing panel at each
 * click, so the button may be moved under another panel meanwhile.
 */
#include "game/flow/PanelCloseButton.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/flow/UIItemBase.h"

namespace Tamblewick {

ENGINE_COMPONENT(PanelCloseButton) {}

void PanelCloseButton::Awake() {
    engine::Button* b = gameObject()->GetComponent<engine::Button>();
    if (!b) return;
    b->onClick.AddListener([this] {
        if (UIItemBase* panel = gameObject()->GetComponentInParent<UIItemBase>()) panel->Hide();
    });
}

}  // namespace Tamblewick
