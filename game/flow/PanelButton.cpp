/*
 * Checks the configured action once on waking and hooks the click, which then looks up the panel
 * and calls the matching method.
 */
#include "game/flow/PanelButton.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/flow/UIItemBase.h"

namespace Tamblewick {

void PanelButton::Awake() {
    // A wrong action is only logged: the listener is still added, but Click matches no branch and
    // leaves the panel alone.
    if (action != "Show" && action != "Hide" && action != "OnOff")
        engine::Log::Error(gameObject()->name + ": PanelButton action \"" + action + "\" is not Show, Hide or OnOff");
    if (engine::Button* b = GetComponent<engine::Button>()) b->onClick.AddListener([this] { Click(); });
}

void PanelButton::Click() {
    UIItemBase* panel = target.get();
    if (!panel) return;
    if (action == "Show") panel->Show();
    else if (action == "Hide") panel->Hide();
    else if (action == "OnOff") panel->OnOff();
}

ENGINE_COMPONENT(PanelButton) { type.Field("target", &PanelButton::target).Field("action", &PanelButton::action); }

}  // namespace Tamblewick
