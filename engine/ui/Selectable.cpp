/*
 * Decides whether a widget may be operated and shows that state as a tint. Pointer events only set
 * pressed_; LateUpdate derives the colour afresh from it and IsInteractable, so a change in a
 * canvas group above shows without any notification.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIKind.h"

namespace engine {

bool Selectable::IsInteractable() const {
    if (!interactable) return false;
    // The walk starts at this object itself. A disabled group is passed over, and one that ignores
    // its parents still has its own switch tested before the walk stops.
    for (const GameObject* g = gameObject(); g; g = g->Parent()) {
        // By kind: this runs for every button every frame.
        const auto* cg = static_cast<const CanvasGroup*>(g->GetComponentByKind(UIKind::CanvasGroup));
        if (!cg || !cg->enabled()) continue;
        if (!cg->interactable) return false;
        if (cg->ignoreParentGroups) break;
    }
    return true;
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::LateUpdate() {
    if (Graphic* g = targetGraphic.get())
        g->tint = !IsInteractable() ? disabledColor : pressed_ ? pressedColor : normalColor;
}

// Clears the press so that it can't still show when the widget is enabled again.
void Selectable::OnDisable() {
    pressed_ = false;
    if (Graphic* g = targetGraphic.get()) g->tint = normalColor;
}

void Selectable::OnPointerDown(const PointerEventData&) { pressed_ = IsInteractable(); }
void Selectable::OnPointerUp(const PointerEventData&) { pressed_ = false; }

ENGINE_COMPONENT(Selectable) {
    type.Field("interactable", &Selectable::interactable)
        .Field("targetGraphic", &Selectable::targetGraphic)
        .Field("normalColor", &Selectable::normalColor)
        .Field("pressedColor", &Selectable::pressedColor)
        .Field("disabledColor", &Selectable::disabledColor);
}

}  // namespace engine
