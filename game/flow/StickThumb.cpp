/*
 * Turns a wanted stick direction into simulated pointer events on the joystick's ring, keeping
 * between calls whether the pointer is down and where it last was.
 */
#include "game/flow/StickThumb.h"

#include "engine/input/Input.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/UIManager.h"

namespace Tamblewick {

bool StickThumb::Steer(const engine::Vector2& stick) {
    UIManager* ui = UIManager::Instance();
    engine::RectTransform* ring = ui && ui->variableJoystick ? ui->variableJoystick->background.get() : nullptr;
    if (!ring) return false;
    if (stick.magnitude() < 0.01f) {
        Release();
        return true;
    }
    const engine::Rect r = ring->screenRect();
    // With a ring 200 wide, a full push to the right lands 90 from its centre, still short of the
    // edge.
    const engine::Vector2 at = down_ ? r.center() + stick * (r.width * 0.45f) : r.center();
    engine::Input::SimulatePointer(id_, at, true);
    down_ = true;
    at_ = at;
    return true;
}

void StickThumb::Release() {
    if (down_) engine::Input::SimulatePointer(id_, at_, false);
    down_ = false;
}

}  // namespace Tamblewick
