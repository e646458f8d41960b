#pragma once
#include <array>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/input/Key.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"

namespace engine {

// State behind the Input facade. Events arrive at any time; BeginFrame (first of the frame) turns them
// into this frame's edges (down/up), touch phases and axis values, so every reader in a frame sees the same.
class InputSystem : public EngineSystem {
public:
    InputSystem();
    int order() const override { return -1000; }
    void BeginFrame() override;

    // Axis tuning (units per second) and the stick's dead zone.
    static constexpr float kSensitivity = 3.0f;
    static constexpr float kGravity = 3.0f;
    static constexpr float kDeadZone = 0.15f;

    // The held left mouse button counts as one more touch (finger id -1).
    bool mouseAsTouch = true;

    // ---- feed
    void OnKey(Key key, bool down);
    void OnPointer(int id, Vector2 position, bool down);
    void OnPointerMove(int id, Vector2 position);
    void OnMouseButton(int button, bool down);
    void OnMouseMove(Vector2 position);
    void OnStick(Vector2 stick);
    void Reset();

    // ---- frame state
    bool key(Key k) const { return held_[Index(k)]; }
    bool keyDown(Key k) const { return down_[Index(k)]; }
    bool keyUp(Key k) const { return up_[Index(k)]; }
    bool anyKeyDown() const;
    bool mouse(int b) const { return b >= 0 && b < 3 && mouseHeld_[b]; }
    bool mouseDown(int b) const { return b >= 0 && b < 3 && mouseDown_[b]; }
    bool mouseUp(int b) const { return b >= 0 && b < 3 && mouseUp_[b]; }
    Vector2 mousePosition() const { return mousePos_; }
    float axis(int which) const { return axis_[which]; }  // 0 horizontal, 1 vertical
    float axisRaw(int which) const;
    const std::vector<Touch>& touches() const { return touches_; }

private:
    static int Index(Key k) {
        int i = static_cast<int>(k);
        return i > 0 && i < static_cast<int>(Key::Count) ? i : 0;
    }
    float KeyAxis(int which) const;

    static constexpr int kKeys = static_cast<int>(Key::Count);
    std::array<bool, kKeys> held_{}, down_{}, up_{}, pendingDown_{}, pendingUp_{};
    std::array<bool, 3> mouseHeld_{}, mouseDown_{}, mouseUp_{}, mousePendingDown_{}, mousePendingUp_{};
    Vector2 mousePos_;
    Vector2 stick_;
    float axis_[2] = {0, 0};
    float keyAxis_[2] = {0, 0};  // the keys' ramped part

    struct PointerEvent {
        int id;
        Vector2 position;
        bool down;
    };
    std::vector<PointerEvent> pending_;   // presses and releases not yet shown
    std::vector<PointerEvent> deferred_;  // reused scratch
    struct Finger {
        int id;
        Vector2 position, last;
        TouchPhase phase;
    };
    std::vector<Finger> fingers_;
    std::vector<Touch> touches_;
};

}  // namespace engine
