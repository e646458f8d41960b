/*
 * Collects key, mouse, pointer and stick events as they arrive and turns them into one frame's
 * view in BeginFrame. The event methods update held state at once but queue edges and pointer
 * presses; BeginFrame then publishes the edges, advances the finger list, rebuilds touches_ from
 * it and ramps the key axes. Held keys and the stick can therefore change between two BeginFrame
 * calls, while edges, touches and smoothed axes stay put until the next one, unless Reset clears
 * them.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"

namespace engine {

namespace {
bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
}  // namespace

InputSystem::InputSystem() {
    pending_.reserve(32);
    deferred_.reserve(32);
    fingers_.reserve(10);
    touches_.reserve(11);
}

void InputSystem::OnKey(Key key, bool down) {
    int i = Index(key);
    // Index maps an out-of-range key to slot 0, which stays false, so such a key is ignored here
    // and reads as not held.
    if (i == 0) return;
    // Edges come from a change of held_, so a repeated down for a held key adds no second press. A
    // press and release between two frames set both edges, and the next frame reports down and up
    // together.
    if (down && !held_[i]) pendingDown_[i] = true;
    if (!down && held_[i]) pendingUp_[i] = true;
    held_[i] = down;
}

void InputSystem::OnMouseButton(int b, bool down) {
    if (b < 0 || b >= 3) return;
    if (down && !mouseHeld_[b]) mousePendingDown_[b] = true;
    if (!down && mouseHeld_[b]) mousePendingUp_[b] = true;
    mouseHeld_[b] = down;
}

void InputSystem::OnMouseMove(Vector2 p) {
    if (!Finite(p)) return;
    mousePos_ = p;
    OnPointerMove(-1, p);
}

void InputSystem::OnPointer(int id, Vector2 p, bool down) {
    if (!Finite(p)) return;
    // Already in that state and nothing queued: a plain move.
    bool queued = std::any_of(pending_.begin(), pending_.end(), [&](const PointerEvent& e) { return e.id == id; });
    auto f = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& x) { return x.id == id; });
    bool isDown = f != fingers_.end() && f->phase != TouchPhase::Ended && f->phase != TouchPhase::Canceled;
    // Once an event of this pointer is queued, later ones queue behind it to keep their order: a
    // finger that lifts and lands again within a frame leaves a release, then a press.
    if (!queued && isDown == down) {
        OnPointerMove(id, p);
        return;
    }
    pending_.push_back({id, p, down});
}

void InputSystem::OnPointerMove(int id, Vector2 p) {
    if (!Finite(p)) return;
    // The latest queued press of this pointer moves with it; a finger already down moves at once.
    for (auto it = pending_.rbegin(); it != pending_.rend(); ++it)
        if (it->id == id) {
            if (it->down) it->position = p;
            return;
        }
    for (auto& f : fingers_)
        if (f.id == id && f.phase != TouchPhase::Ended && f.phase != TouchPhase::Canceled) f.position = p;
}

void InputSystem::OnStick(Vector2 s) {
    if (!Finite(s)) return;
    stick_ = {Mathf::Clamp(s.x, -1.0f, 1.0f), Mathf::Clamp(s.y, -1.0f, 1.0f)};
}

void InputSystem::Reset() {
    held_.fill(false);
    down_.fill(false);
    up_.fill(false);
    pendingDown_.fill(false);
    pendingUp_.fill(false);
    mouseHeld_.fill(false);
    mouseDown_.fill(false);
    mouseUp_.fill(false);
    mousePendingDown_.fill(false);
    mousePendingUp_.fill(false);
    stick_ = {};
    axis_[0] = axis_[1] = keyAxis_[0] = keyAxis_[1] = 0;
    pending_.clear();
    fingers_.clear();
    touches_.clear();
}

bool InputSystem::anyKeyDown() const {
    return std::any_of(down_.begin() + 1, down_.end(), [](bool b) { return b; }) ||
           std::any_of(mouseDown_.begin(), mouseDown_.end(), [](bool b) { return b; });
}

float InputSystem::KeyAxis(int which) const {
    auto h = [&](Key k) { return held_[Index(k)] ? 1.0f : 0.0f; };
    // max makes D and RightArrow together count as 1, and opposite directions held together cancel
    // to 0.
    if (which == 0) return std::max(h(Key::RightArrow), h(Key::D)) - std::max(h(Key::LeftArrow), h(Key::A));
    return std::max(h(Key::UpArrow), h(Key::W)) - std::max(h(Key::DownArrow), h(Key::S));
}

namespace {
// Radial dead zone, rescaled so the stick still reaches 1.
Vector2 StickAfterDeadZone(Vector2 s, float dead) {
    // With a dead zone of 0.15, a stick at (0.575, 0) gives (0.575 - 0.15) / 0.85 = 0.5. A corner
    // such as (1, 1) is cut to length 1, about 0.71 on each axis.
    float m = s.magnitude();
    if (m < dead) return {};
    float scaled = std::min((m - dead) / (1.0f - dead), 1.0f);
    return s * (scaled / m);
}
}  // namespace

float InputSystem::axisRaw(int which) const {
    float k = KeyAxis(which);
    Vector2 s = StickAfterDeadZone(stick_, kDeadZone);
    float sv = which == 0 ? s.x : s.y;
    return std::fabs(sv) > std::fabs(k) ? sv : k;
}

void InputSystem::BeginFrame() {
    Engine* e = Engine::Current();
    // Without a current engine dt is 0 and the key ramps stand still.
    const float dt = e ? e->unscaledDeltaTime() : 0.0f;

    down_ = pendingDown_;
    up_ = pendingUp_;
    pendingDown_.fill(false);
    pendingUp_.fill(false);
    mouseDown_ = mousePendingDown_;
    mouseUp_ = mousePendingUp_;
    mousePendingDown_.fill(false);
    mousePendingUp_.fill(false);

    // Fingers lifted last frame are gone; the others moved or stayed.
    fingers_.erase(
        std::remove_if(fingers_.begin(), fingers_.end(),
                       [](const Finger& f) { return f.phase == TouchPhase::Ended || f.phase == TouchPhase::Canceled; }),
        fingers_.end());
    // This must run before the queued events are applied, or it would overwrite the Began and
    // Ended phases they set.
    for (auto& f : fingers_) f.phase = f.position == f.last ? TouchPhase::Stationary : TouchPhase::Moved;
    // At most one press or release per pointer per frame, so a tap inside one frame is still seen.
    deferred_.clear();
    int changed[16];
    int nChanged = 0;
    for (const auto& ev : pending_) {
        // A tap queued as press and release shows Began now; its release is deferred, shows Ended
        // next frame, and the finger is erased the frame after. The same deferral takes the
        // overflow once 16 pointers have changed.
        bool busy = std::find(changed, changed + nChanged, ev.id) != changed + nChanged;
        if (busy || nChanged == 16) {
            deferred_.push_back(ev);
            continue;
        }
        auto f = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& x) { return x.id == ev.id; });
        if (ev.down) {
            if (f == fingers_.end()) fingers_.push_back({ev.id, ev.position, ev.position, TouchPhase::Began});
            else f->position = ev.position;
        } else if (f != fingers_.end()) {
            f->position = ev.position;
            f->phase = TouchPhase::Ended;
        }
        changed[nChanged++] = ev.id;
    }
    // Deferred events become the new queue in their old order, ahead of whatever arrives later.
    pending_.swap(deferred_);

    touches_.clear();
    for (auto& f : fingers_) {
        touches_.push_back({f.id, f.position, f.phase == TouchPhase::Began ? Vector2{} : f.position - f.last, f.phase});
        // last moves up after the touch is built, so the next delta covers movement since this
        // frame.
        f.last = f.position;
    }

    for (int which = 0; which < 2; ++which) {
        float target = KeyAxis(which);
        // The ramp lives in keyAxis_, apart from axis_, so a stick deflection does not leak into
        // it. At dt 0.1, a value of -0.6 with target 1 snaps to 0 and then reaches 0.3.
        float& v = keyAxis_[which];
        if (target != 0) {
            if (v * target < 0) v = 0;  // reversal snaps through zero
            v = Mathf::MoveTowards(v, target, kSensitivity * dt);
        } else {
            v = Mathf::MoveTowards(v, 0.0f, kGravity * dt);
        }
        Vector2 s = StickAfterDeadZone(stick_, kDeadZone);
        float sv = which == 0 ? s.x : s.y;
        axis_[which] = Mathf::Clamp(std::fabs(sv) > std::fabs(v) ? sv : v, -1.0f, 1.0f);
    }
}

}  // namespace engine
