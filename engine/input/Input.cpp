/*
 * Answers input queries from the current engine's InputSystem and feeds that system from two
 * sources: the Simulate calls and SDL events. Both sources end in the same On... handlers, so
 * queries do not depend on where the input came from. Positions are in pixels with y pointing up,
 * and the mouse doubles as a pointer with id -1. Without a current engine, queries return zero,
 * false or empty values and feeding does nothing.
 */
#include "engine/input/Input.h"

#include <SDL.h>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/input/InputSystem.h"

namespace engine {

namespace {
InputSystem* Sys() {
    Engine* e = Engine::Current();
    return e ? &e->System<InputSystem>() : nullptr;
}
// Two axis names are known; another name gives -1, which the axis getters turn into 0.
int AxisIndex(const std::string& name) {
    if (name == "Horizontal") return 0;
    if (name == "Vertical") return 1;
    return -1;
}
}  // namespace

float Input::GetAxis(const std::string& axisName) {
    int a = AxisIndex(axisName);
    InputSystem* s = Sys();
    return a >= 0 && s ? s->axis(a) : 0.0f;
}

float Input::GetAxisRaw(const std::string& axisName) {
    int a = AxisIndex(axisName);
    InputSystem* s = Sys();
    return a >= 0 && s ? s->axisRaw(a) : 0.0f;
}

bool Input::GetKey(Key key) { return Sys() && Sys()->key(key); }
bool Input::GetKeyDown(Key key) { return Sys() && Sys()->keyDown(key); }
bool Input::GetKeyUp(Key key) { return Sys() && Sys()->keyUp(key); }
bool Input::anyKeyDown() { return Sys() && Sys()->anyKeyDown(); }
bool Input::GetMouseButton(int b) { return Sys() && Sys()->mouse(b); }
bool Input::GetMouseButtonDown(int b) { return Sys() && Sys()->mouseDown(b); }
bool Input::GetMouseButtonUp(int b) { return Sys() && Sys()->mouseUp(b); }

Vector3 Input::mousePosition() {
    Vector2 p = Sys() ? Sys()->mousePosition() : Vector2{};
    return {p.x, p.y, 0};
}

// The mouse pointer has a negative finger id and counts as a touch only while mouseAsTouch is set.
// GetTouch applies the same filter, so indices below this count match its results.
int Input::touchCount() {
    InputSystem* s = Sys();
    if (!s) return 0;
    int n = 0;
    for (const auto& t : s->touches())
        if (t.fingerId >= 0 || s->mouseAsTouch) ++n;
    return n;
}

Touch Input::GetTouch(int index) {
    InputSystem* s = Sys();
    if (!s) return {};
    for (const auto& t : s->touches()) {
        if (t.fingerId < 0 && !s->mouseAsTouch) continue;
        // The index counts down over accepted touches only. With ids -1 and 4 and mouseAsTouch
        // off, GetTouch(0) skips the mouse and returns finger 4; an index out of range gives an
        // empty Touch.
        if (index-- == 0) return t;
    }
    return {};
}

void Input::SimulateKey(Key key, bool down) {
    if (InputSystem* s = Sys()) s->OnKey(key, down);
}

void Input::SimulatePointer(int id, Vector2 position, bool down) {
    InputSystem* s = Sys();
    if (!s) return;
    if (id < 0) {
        // The mouse is moved before its button changes, so the press is recorded at the new
        // position.
        s->OnMouseMove(position);
        s->OnMouseButton(0, down);
    }
    // Any negative id is folded into -1, the id that real mouse events use.
    s->OnPointer(id < 0 ? -1 : id, position, down);
}

void Input::SimulateMouseButton(int button, bool down) {
    InputSystem* s = Sys();
    if (!s) return;
    s->OnMouseButton(button, down);
    // The left button also drives the pointer, as it does for SDL events, at the last known mouse
    // position.
    if (button == 0) s->OnPointer(-1, s->mousePosition(), down);
}

void Input::SimulateMouseMove(Vector2 position) {
    if (InputSystem* s = Sys()) s->OnMouseMove(position);
}

void Input::SimulateGamepadStick(Vector2 stick) {
    if (InputSystem* s = Sys()) s->OnStick(stick);
}

void Input::ResetAll() {
    if (InputSystem* s = Sys()) s->Reset();
}

namespace {
// The three ranges are mapped by offset, so the matching Key values must be consecutive and in
// SDL's order: SDL_SCANCODE_C is two past A and becomes Key::A + 2.
Key FromScancode(SDL_Scancode sc) {
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
        return static_cast<Key>(static_cast<int>(Key::A) + (sc - SDL_SCANCODE_A));
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::Alpha1) + (sc - SDL_SCANCODE_1));
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (sc - SDL_SCANCODE_F1));
    switch (sc) {
        // SDL places 0 after 9, outside the range handled above.
        case SDL_SCANCODE_0: return Key::Alpha0;
        case SDL_SCANCODE_UP: return Key::UpArrow;
        case SDL_SCANCODE_DOWN: return Key::DownArrow;
        case SDL_SCANCODE_LEFT: return Key::LeftArrow;
        case SDL_SCANCODE_RIGHT: return Key::RightArrow;
        case SDL_SCANCODE_SPACE: return Key::Space;
        case SDL_SCANCODE_RETURN: return Key::Return;
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_AC_BACK: return Key::Escape;  // the phone's back button
        case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
        case SDL_SCANCODE_TAB: return Key::Tab;
        case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT: return Key::RightShift;
        case SDL_SCANCODE_LCTRL: return Key::LeftControl;
        case SDL_SCANCODE_RCTRL: return Key::RightControl;
        default: return Key::None;
    }
}
// Keeps the low 30 bits, so the result fits an int and is never negative; a finger cannot be taken
// for the mouse's -1.
int FingerId(SDL_FingerID id) { return static_cast<int>(id & 0x3fffffff); }
}  // namespace

// The event must point to an SDL_Event. The scale converts SDL's window coordinates for the mouse
// into the pixels that Screen reports.
void Input::FeedPlatformEvent(const void* event, float scale) {
    InputSystem* s = Sys();
    if (!s || !event) return;
    const SDL_Event& e = *static_cast<const SDL_Event*>(event);
    const float h = static_cast<float>(Screen::height()), w = static_cast<float>(Screen::width());
    // SDL's y grows downwards, so it is flipped after scaling: with height 1280 and scale 2, y =
    // 100 becomes 1280 - 200 = 1080.
    auto mouse = [&](int x, int y) { return Vector2{x * scale, h - y * scale}; };
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Auto-repeat events are dropped, so a held key reports a single press.
            if (!e.key.repeat) s->OnKey(FromScancode(e.key.keysym.scancode), e.type == SDL_KEYDOWN);
            break;
        case SDL_MOUSEMOTION:
            // Motion that SDL synthesizes from a touch is ignored, as the finger events already
            // carry it.
            if (e.motion.which != SDL_TOUCH_MOUSEID) s->OnMouseMove(mouse(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Touches also arrive as fingers; their synthetic mouse copies are skipped.
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            // Renumbers the buttons, since SDL counts left, middle, right from 1 while the queries
            // here use 0 left, 1 right, 2 middle. Further buttons are ignored.
            int b = e.button.button == SDL_BUTTON_LEFT     ? 0
                    : e.button.button == SDL_BUTTON_RIGHT  ? 1
                    : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                           : -1;
            if (b < 0) break;
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            Vector2 p = mouse(e.button.x, e.button.y);
            s->OnMouseMove(p);
            s->OnMouseButton(b, down);
            if (b == 0) s->OnPointer(-1, p, down);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
            // Finger coordinates run from 0 to 1 across the window, so they are multiplied by the
            // screen size and not by scale. At height 1280, y = 0.25 becomes 960.
            s->OnPointer(FingerId(e.tfinger.fingerId), {e.tfinger.x * w, (1.0f - e.tfinger.y) * h},
                         e.type == SDL_FINGERDOWN);
            break;
        case SDL_FINGERMOTION:
            s->OnPointerMove(FingerId(e.tfinger.fingerId), {e.tfinger.x * w, (1.0f - e.tfinger.y) * h});
            break;
        // SDL sends axis and button events only for controllers that have been opened. Here which
        // is a device index, while in the axis events below it is an instance id.
        case SDL_CONTROLLERDEVICEADDED: SDL_GameControllerOpen(e.cdevice.which); break;
        case SDL_CONTROLLERAXISMOTION: {
            SDL_GameController* pad = SDL_GameControllerFromInstanceID(e.caxis.which);
            if (!pad) break;
            // An axis event reports one axis, but OnStick takes both, so the current value of each
            // is read from the pad.
            float x = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX) / 32767.0f;
            float y = -SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY) / 32767.0f;  // SDL's y points down
            s->OnStick({x, y});
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            // Both buttons act as Escape, the same key as the phone's back button.
            if (e.cbutton.button == SDL_CONTROLLER_BUTTON_B || e.cbutton.button == SDL_CONTROLLER_BUTTON_BACK)
                s->OnKey(Key::Escape, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        default: break;
    }
}

}  // namespace engine
