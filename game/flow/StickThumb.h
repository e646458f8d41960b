#pragma once

#include "engine/math/Vector2.h"

namespace Tamblewick {

// A bot's thumb on the on-screen stick: down on the ring's centre first, then dragged towards the wanted
// direction from the next call on, as a finger would.
class StickThumb {
public:
    explicit StickThumb(int pointerId) : id_(pointerId) {}

    // Pushes the stick by `stick` (length up to 1); a stick near zero lifts the thumb. False, with nothing
    // pressed or lifted, when the screen shows no stick.
    bool Steer(const engine::Vector2& stick);
    void Release();

private:
    int id_;
    bool down_ = false;
    engine::Vector2 at_;
};

}  // namespace Tamblewick
