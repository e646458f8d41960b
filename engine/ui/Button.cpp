/*
 * Counts a click and then calls the onClick listeners, so a listener already sees the new count;
 * clicks on a disabled or non-interactable button do neither.
 */
#include "engine/ui/Button.h"

#include "engine/core/ComponentRegistry.h"

namespace engine {

void Button::OnPointerClick(const PointerEventData&) {
    if (!IsInteractable() || !isActiveAndEnabled()) return;
    ++clicks_;
    onClick.Invoke();
}

ENGINE_COMPONENT(Button) { type.Base<Selectable>(); }

}  // namespace engine
