/*
 * Keeps a number within a range and links it to a position along a track. Pointer input becomes a
 * fraction in SetFromPointer, then a value through SetNormalizedValue and SetValue, which notifies
 * listeners. In the other direction, ApplyLayout turns the value back into anchors for the fill
 * and handle.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/ui/EnumField.h"
#include "engine/ui/RectTransform.h"

namespace engine {

float Slider::Clamp(float v) const {
    // Ordering the ends lets minValue be the larger one. NaN and infinite input fall back to the
    // lower end.
    float lo = std::fmin(minValue, maxValue), hi = std::fmax(minValue, maxValue);
    if (!std::isfinite(v)) v = lo;
    v = Mathf::Clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValueWithoutNotify(float v) { value = Clamp(v); }

void Slider::SetValue(float v) {
    float nv = Clamp(v);
    // Compared after clamping, so pushing past an end that is already reached stays silent. The
    // field is stored before the call, so listeners that read it see the new value.
    if (nv == value) return;
    value = nv;
    onValueChanged.Invoke(value);
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0.0f;
    // The public field may hold an out-of-range value, hence the clamp. A reversed range works
    // too: from 10 to 0, a value of 8 gives 0.2.
    return Mathf::Clamp01((Clamp(value) - minValue) / (maxValue - minValue));
}

void Slider::SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * Mathf::Clamp01(t)); }

// The fill's own rectangle can't serve as the track, since ApplyLayout resizes it with the value.
void Slider::SetFromPointer(Vector2 screen) {
    // Along the fill area (the fill's parent) when there is one, else along the slider itself.
    RectTransform* area = fillRect && fillRect->parent() ? dynamic_cast<RectTransform*>(fillRect->parent()) : nullptr;
    if (!area) area = dynamic_cast<RectTransform*>(transform());
    if (!area) return;
    Rect r = area->rect();
    Vector2 l = area->ScreenToLocal(screen);
    bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    // Local points count from the pivot, so the rectangle's near edge is subtracted: 200 wide with
    // a centred pivot, l.x = 50 gives (50 + 100) / 200 = 0.75, or 0.25 from right to left.
    float t = horizontal ? (r.width > 0 ? (l.x - r.x) / r.width : 0) : (r.height > 0 ? (l.y - r.y) / r.height : 0);
    if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) t = 1 - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) SetFromPointer(e.position);
}

// Checked on each drag, so a slider disabled while held stops following.
void Slider::OnDrag(const PointerEventData& e) {
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::ApplyLayout() {
    float t = normalizedValue();
    bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    int axis = horizontal ? 0 : 1;
    // For t = 0.3 the fill spans 0 to 0.3 and the handle sits at 0.3; reversed, the fill spans 0.7
    // to 1 and the handle sits at 0.7. Anchors on the other axis are kept.
    auto set = [&](RectTransform* rt, bool fill) {
        Vector2 mn = rt->anchorMin, mx = rt->anchorMax;
        float lo = fill ? (reverse ? 1 - t : 0) : (reverse ? 1 - t : t);
        float hi = fill ? (reverse ? 1 : t) : lo;
        (axis == 0 ? mn.x : mn.y) = lo;
        (axis == 0 ? mx.x : mx.y) = hi;
        if (mn != rt->anchorMin || mx != rt->anchorMax) {
            rt->anchorMin = mn;
            rt->anchorMax = mx;
        }
    };
    if (RectTransform* f = fillRect.get()) set(f, true);
    if (RectTransform* h = handleRect.get()) set(h, false);
}

ENGINE_COMPONENT(Slider) {
    type.Base<Selectable>()
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("value", &Slider::value)
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect);
    using D = Slider::Direction;
    EnumField(type, "direction", &Slider::direction,
              {{"LeftToRight", D::LeftToRight},
               {"RightToLeft", D::RightToLeft},
               {"BottomToTop", D::BottomToTop},
               {"TopToBottom", D::TopToBottom}});
}

}  // namespace engine
