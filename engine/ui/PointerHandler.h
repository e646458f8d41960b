#pragma once
#include "engine/math/Vector2.h"

namespace engine {

// A press, drag or release on the screen (pixels, origin bottom-left). Pointer -1 is the mouse.
struct PointerEventData {
    int pointerId = -1;
    Vector2 position;
    Vector2 pressPosition;
    Vector2 delta;
};

// Widgets that react to pointers implement this next to Component. The touch goes to the topmost raycast
// target under it; from that object upwards, the first component with this interface receives the press,
// the drags and the release, and a click when released over the same handler.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}
};

// Components that set up rectangles before the layout pass (grids, slider parts, joystick handle).
class LayoutController {
public:
    virtual ~LayoutController() = default;
    virtual void ApplyLayout() = 0;
};

}  // namespace engine
