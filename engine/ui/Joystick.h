#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UIKind.h"

namespace engine {

class RectTransform;

// The on-screen stick. A touch (or the mouse) pressed inside the joystick's own rectangle drags the handle
// within the background ring; Horizontal() and Vertical() are the handle's offset over the ring's radius,
// −1..1, with a dead zone. Scaling the joystick's RectTransform scales the ring on screen and so the drag
// needed for full deflection.
//   Fixed: the ring stays put. Floating: the ring jumps to the touch and hides when released.
//   Dynamic: like floating, and the ring follows a finger that drags past moveThreshold.
class Joystick : public Component, public PointerHandler, public LayoutController {
public:
    Joystick() { AddKindBits(UIKind::LayoutController); }
    enum class Type { Fixed = 0, Floating = 1, Dynamic = 2 };
    enum class Axis { Both = 0, Horizontal = 1, Vertical = 2 };

    // --- editor fields
    Type joystickType = Type::Fixed;
    Axis axisOptions = Axis::Both;
    float handleRange = 1.0f;       // handle travel in ring radii [Limit: > 0]
    float deadZone = 0.0f;          // deflection below this reads 0 [Limit: 0..1]
    float moveThreshold = 1.0f;     // Dynamic: deflection at which the ring follows
    Ref<RectTransform> background;  // the ring (default: this rectangle)
    Ref<RectTransform> handle;      // the knob (optional)

    float Horizontal() const;
    float Vertical() const;
    Vector2 Direction() const { return {Horizontal(), Vertical()}; }
    bool isHeld() const { return pointer_ != kNone; }
    // Centres the stick and lets go of the touch.
    void Reset();

    void Awake() override;
    void OnDisable() override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void ApplyLayout() override;

private:
    static constexpr int kNone = -1000;
    RectTransform* Ring() const;
    void Track(Vector2 screen);
    Vector2 input_;
    int pointer_ = kNone;
    bool homeKnown_ = false;
    Vector2 homeAnchored_;
};

}  // namespace engine
