#pragma once
#include <string>

#include "engine/core/SystemField.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Key.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// Keyboard, mouse, touches and a gamepad's left stick, as of the start of the current frame.
// Axes "Horizontal" and "Vertical": arrows and WASD ramp towards ±1 at 3/s and fall back to 0 at 3/s,
// snapping to 0 on reversal; a gamepad's left stick (after its dead zone) feeds the same axes and wins when
// it is deflected further. Values outside −1..1 are clamped; non-finite input is ignored.
class Input {
public:
    // "Horizontal" or "Vertical"; 0 for unknown names.
    static float GetAxis(const std::string& axisName);
    // Without the ramp: −1, 0 or 1 from keys, or the stick's value.
    static float GetAxisRaw(const std::string& axisName);

    static bool GetKey(Key key);
    static bool GetKeyDown(Key key);  // pressed during the last frame
    static bool GetKeyUp(Key key);
    static bool anyKeyDown();

    // Buttons 0 left, 1 right, 2 middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // Pixels, origin bottom-left, z = 0.
    static Vector3 mousePosition();

    // Fingers on the screen; with mouseAsTouch, the held left mouse button is one more (finger id -1).
    static int touchCount();
    static Touch GetTouch(int index);
    static inline SystemField<&InputSystem::mouseAsTouch> mouseAsTouch;

    // ---- test and platform feed (the platform translates its events into these)
    static void SimulateKey(Key key, bool down);
    // A pointer at a pixel position; id -1 is the mouse's left button, other ids are fingers. Pressing and
    // releasing in one frame still shows as a press in one frame and a release in the next.
    static void SimulatePointer(int id, Vector2 position, bool down);
    static void SimulateMouseButton(int button, bool down);
    static void SimulateMouseMove(Vector2 position);
    // The gamepad's left stick, x right, y up, −1..1.
    static void SimulateGamepadStick(Vector2 stick);
    // Everything released and centred.
    static void ResetAll();
    // An SDL_Event from the platform loop (keyboard, mouse, finger, controller); `drawableScale` converts
    // window points to pixels.
    static void FeedPlatformEvent(const void* sdlEvent, float drawableScale);
};

}  // namespace engine
