#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"
#include "engine/ui/UIKind.h"

namespace engine {

class RectTransform;

// A value dragged along the slider's rectangle. The fill rectangle stretches from the start to the value and
// the handle sits at the value (both set by anchors, re-applied each layout pass).
class Slider : public Selectable, public LayoutController {
public:
    Slider() { AddKindBits(UIKind::LayoutController); }
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    // --- editor fields
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    float value = 0.0f;  // set it with SetValue to notify listeners
    Direction direction = Direction::LeftToRight;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;

    UIEvent<float> onValueChanged;

    // Clamped (and rounded with wholeNumbers); listeners hear a real change only.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // 0..1 along the slider.
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void ApplyLayout() override;

private:
    float Clamp(float v) const;
    void SetFromPointer(Vector2 screen);
};

}  // namespace engine
