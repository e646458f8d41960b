/*
 * Turns one touch into a direction vector and moves a handle to show it. A press claims the
 * pointer and, for a ring that can jump, shows the ring at the touch. Track then divides the
 * touch's offset from the ring's centre by its radius and stores the result in input_, which the
 * axis getters read and ApplyLayout turns into the handle's position. Release and disabling both
 * end in Reset.
 */
#include "engine/ui/Joystick.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/ui/EnumField.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Joystick::Ring() const {
    if (RectTransform* b = background.get()) return b;
    return RectTransform::Of(transform());
}

float Joystick::Horizontal() const { return axisOptions == Axis::Vertical ? 0.0f : input_.x; }
float Joystick::Vertical() const { return axisOptions == Axis::Horizontal ? 0.0f : input_.y; }

void Joystick::Awake() {
    // Touches reach widgets through a graphic; an invisible one covers the joystick's area if it has none.
    if (!GetComponent<Graphic>()) {
        Image* hit = gameObject()->AddComponent<Image>();
        hit->color = Color::clear();
    }
    RectTransform* ring = Ring();
    // With no separate background the ring is this object itself, and hiding it would switch off
    // the joystick, so that case is left out here and in Reset.
    if (ring && ring != transform()) {
        homeAnchored_ = ring->anchoredPosition;
        homeKnown_ = true;
        if (joystickType != Type::Fixed) ring->gameObject()->SetActive(false);
    }
}

void Joystick::OnDisable() { Reset(); }

// Forgetting the pointer makes later drags of the same finger no-ops until a new press.
void Joystick::Reset() {
    input_ = {};
    pointer_ = kNone;
    RectTransform* ring = Ring();
    if (ring && ring != transform() && joystickType != Type::Fixed) {
        if (homeKnown_) ring->anchoredPosition = homeAnchored_;
        ring->gameObject()->SetActive(false);
    }
    ApplyLayout();
}

void Joystick::Track(Vector2 screen) {
    RectTransform* ring = Ring();
    if (!ring) return;
    Rect sr = ring->screenRect();
    float radius = sr.width * 0.5f;
    // Written as a negation so that a NaN radius is rejected along with zero.
    if (!(radius > 0)) return;
    Vector2 v = (screen - sr.center()) / radius;
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) return;
    // The unused axis is dropped before the length is taken, so sideways motion neither beats the
    // dead zone nor drags the ring.
    if (axisOptions == Axis::Horizontal) v.y = 0;
    if (axisOptions == Axis::Vertical) v.x = 0;
    float m = v.magnitude();
    // With a radius of 100 and moveThreshold 1, a finger 150 pixels out gives m = 1.5 and moves
    // the ring 50 pixels towards it.
    if (joystickType == Type::Dynamic && m > moveThreshold && ring != transform()) {
        // The ring is dragged along so the finger never leaves it.
        Vector2 shift = v.normalized() * ((m - moveThreshold) * radius);
        Vector3 p = ring->position();
        ring->SetPosition({p.x + shift.x, p.y + shift.y, p.z});
    }
    // Past the dead zone the deflection isn't rescaled: with deadZone 0.2, 0.19 reads 0 and 0.21
    // reads 0.21.
    if (m <= Mathf::Clamp01(deadZone)) v = {};
    else if (m > 1) v = v / m;
    input_ = v;
    ApplyLayout();
}

void Joystick::OnPointerDown(const PointerEventData& e) {
    if (pointer_ != kNone) return;  // one finger steers
    pointer_ = e.pointerId;
    RectTransform* ring = Ring();
    if (ring && ring != transform() && joystickType != Type::Fixed) {
        if (!homeKnown_) {
            homeAnchored_ = ring->GetAnchoredPosition();
            homeKnown_ = true;
        }
        ring->gameObject()->SetActive(true);
        // A ring hidden since creation was never laid out, and a first layout would undo the jump.
        ring->Layout();
        Vector3 p = ring->position();
        ring->SetPosition({e.position.x, e.position.y, p.z});
        // This second layout takes the jump into anchoredPosition, which lets Reset's write of the
        // home position count as a change.
        ring->Layout();
    }
    Track(e.position);
}

void Joystick::OnDrag(const PointerEventData& e) {
    if (e.pointerId == pointer_) Track(e.position);
}

void Joystick::OnPointerUp(const PointerEventData& e) {
    if (e.pointerId == pointer_) Reset();
}

// Full deflection on a ring 200 units wide with handleRange 0.5 puts the handle 50 units out.
void Joystick::ApplyLayout() {
    RectTransform* h = handle.get();
    RectTransform* ring = Ring();
    if (!h || !ring) return;
    float r = ring->rect().width * 0.5f * handleRange;
    Vector2 want = input_ * r;
    if (h->anchoredPosition != want) h->anchoredPosition = want;
}

ENGINE_COMPONENT(Joystick) {
    type.Field("handleRange", &Joystick::handleRange)
        .Field("deadZone", &Joystick::deadZone)
        .Field("moveThreshold", &Joystick::moveThreshold)
        .Field("background", &Joystick::background)
        .Field("handle", &Joystick::handle);
    EnumField(type, "joystickType", &Joystick::joystickType,
              {{"Fixed", Joystick::Type::Fixed},
               {"Floating", Joystick::Type::Floating},
               {"Dynamic", Joystick::Type::Dynamic}});
    EnumField(type, "axisOptions", &Joystick::axisOptions,
              {{"Both", Joystick::Axis::Both},
               {"Horizontal", Joystick::Axis::Horizontal},
               {"Vertical", Joystick::Axis::Vertical}});
}

}  // namespace engine
