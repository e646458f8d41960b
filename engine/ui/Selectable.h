#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class Graphic;

// Base of widgets a touch can operate (buttons, sliders, drop-downs): the interactable switch, canvas
// groups above it, and the colour tint of its target graphic (normal, pressed, disabled).
class Selectable : public Component, public PointerHandler {
public:
    // --- editor fields
    bool interactable = true;
    Ref<Graphic> targetGraphic;  // default: the graphic on this object
    Color normalColor = Color::white();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    // interactable, and no canvas group above says otherwise.
    bool IsInteractable() const;
    bool isPressed() const { return pressed_; }

    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;

protected:
    bool pressed_ = false;
};

}  // namespace engine
