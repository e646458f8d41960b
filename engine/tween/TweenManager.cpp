/*
 * Owns the pool of tweens and moves each one from creation to retirement. AfterUpdate walks the
 * slots and calls Advance, which uses up the delay, captures the start values once, and then
 * either applies the eased value or finishes the tween. Retiring clears the serial at once, but
 * the slot's functions are dropped and the slot reused only when busy_ is back to 0. Every pass
 * and every call into user code therefore raises busy_ and flushes the retired slots after
 * lowering it.
 */
#include "engine/tween/TweenManager.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

namespace engine {

namespace {
// Starts at 1 because serial 0 marks a free slot and an empty handle.
uint64_t g_nextSerial = 1;  // process-wide, so a handle from an earlier engine never matches a new tween
constexpr size_t kInitialPool = 64;

// Punch offset as a fraction of the punch at eased progress p: out to the full punch over the first of
// n equal segments, then alternating swings (the backward ones scaled by elasticity) whose size falls
// linearly to nothing at the end. Rejected: a damped sine; its end is never exactly the start value.
float PunchCurve(float p, int n, float elasticity) {
    // Back easing can give progress outside 0..1, which would index segments that do not exist.
    p = Mathf::Clamp01(p);
    // Offset at the end of segment k. With n = 4 and elasticity 1 the points are 0, 1, -2/3, 1/3,
    // 0. The division is reached only for 0 < k < n, so n - 1 is at least 1.
    auto waypoint = [n, elasticity](int k) {
        if (k <= 0 || k >= n) return 0.0f;
        float size = static_cast<float>(n - k) / static_cast<float>(n - 1);
        return (k % 2 == 1) ? size : -size * elasticity;
    };
    float x = p * static_cast<float>(n);
    int k = static_cast<int>(std::floor(x));
    if (k >= n) return 0.0f;
    float f = x - static_cast<float>(k);
    // Straight line between neighbouring points: n = 4 and p = 0.375 give x = 1.5, k = 1, f = 0.5
    // and, with elasticity 1, about 0.17.
    return waypoint(k) + (waypoint(k + 1) - waypoint(k)) * f;
}

// Only the transform kinds are made with a transform as target; the others (fades, value and callback tweens)
// hold any component, which must not be read as a transform.
Transform* TransformOf(TweenData& d) {
    switch (d.kind) {
        case TweenKind::Scale:
        case TweenKind::PunchScale:
        case TweenKind::LocalRotate:
        case TweenKind::LookAt: return static_cast<Transform*>(d.target.get());
        case TweenKind::Float:
        case TweenKind::Vector2:
        case TweenKind::Callback: break;
    }
    return nullptr;
}
}  // namespace

TweenManager::TweenManager() {
    free_.reserve(kInitialPool);
    retired_.reserve(kInitialPool);
}

TweenManager::~TweenManager() = default;

TweenManager& TweenManager::Get() { return Engine::Get().System<TweenManager>(); }

// Hands out the record as well as the handle so that the factory can fill it in. The pointer stays
// good while the pool grows, but the record is wiped when its slot is reused.
Tween TweenManager::Create(TweenKind kind, TweenData*& data) {
    uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
        // Both lists get room for every slot here, so retiring and flushing later need no
        // allocation. The 65th slot, for example, raises the capacity to 130.
        if (free_.capacity() < slots_.size()) free_.reserve(slots_.size() * 2);
        if (retired_.capacity() < slots_.size()) retired_.reserve(slots_.size() * 2);
    }
    TweenData& d = slots_[slot];
    d = TweenData{};
    d.slot = slot;
    d.serial = g_nextSerial++;
    d.kind = kind;
    d.armedFrame = Engine::Get().frameCount();
    data = &d;
    return Tween(slot, d.serial);
}

TweenData* TweenManager::Resolve(uint32_t slot, uint64_t serial) {
    if (serial == 0 || slot >= slots_.size()) return nullptr;
    TweenData& d = slots_[slot];
    if (d.serial != serial) return nullptr;
    // The target may have died since the last pass; retiring here makes the handle read inactive
    // at once instead of after the next AfterUpdate.
    if (TargetGone(d)) {
        Retire(d);
        return nullptr;
    }
    return &d;
}

void TweenManager::AfterUpdate() {
    const Engine& engine = Engine::Get();
    const long long frame = engine.frameCount();
    const float scaled = engine.deltaTime(), unscaled = engine.unscaledDeltaTime();
    // Holds back slot reuse for the whole pass, so a tween killed by a callback keeps its record
    // until the loop is done.
    ++busy_;
    // Tweens created during the pass land in free slots or at the end; both are armed for the next frame.
    for (size_t i = 0; i < slots_.size(); ++i) {
        TweenData& d = slots_[i];
        if (d.serial == 0) continue;
        if (TargetGone(d)) {
            Retire(d);
            continue;
        }
        // A tween created or restarted this frame waits, even if its slot is still ahead in this
        // loop.
        if (!d.playing || d.complete || d.armedFrame == frame) continue;
        Advance(d, d.ignoreTimeScale ? unscaled : scaled);
    }
    --busy_;
    FlushRetired();
}

void TweenManager::Advance(TweenData& d, float dt) {
    if (d.delayLeft > 0) {
        d.delayLeft -= dt;
        if (d.delayLeft > 0) return;
        // With 0.010 s of delay left and a 0.016 s frame, delayLeft becomes -0.006 and the tween
        // advances by 0.006 s.
        dt = -d.delayLeft;  // the rest of this frame counts towards the tween
        d.delayLeft = 0;
    }
    if (!d.started) {
        CaptureStart(d);
        d.started = true;
        if (d.serial == 0) return;  // a getter killed it
    }
    d.position += dt;
    if (d.duration <= 0) {
        if (d.loops < 0) {
            Apply(d, 1);  // a zero-length endless tween just holds its end value
            return;
        }
        Finish(d, false);
        return;
    }
    if (d.position >= d.duration) {
        // A long frame may cover several loops: a duration of 1 and a position of 2.3 give 2 wraps
        // and leave the position at 0.3.
        float wraps = std::floor(d.position / d.duration);
        if (d.loops >= 0 && d.completedLoops + wraps >= static_cast<float>(d.loops)) {
            Finish(d, false);
            return;
        }
        d.completedLoops += static_cast<int>(wraps);
        d.position -= wraps * d.duration;
    }
    Apply(d, d.position / d.duration);
}

// Runs once per tween, after the delay, so changes made to the target in the meantime count as the
// start. Restart does not read the start again.
void TweenManager::CaptureStart(TweenData& d) {
    Transform* t = TransformOf(d);
    switch (d.kind) {
        case TweenKind::Scale:
        case TweenKind::PunchScale:
            if (t) d.fromVector3 = t->localScale();
            break;
        case TweenKind::LocalRotate:
            if (!t) break;
            d.fromRotation = t->localRotation();
            if (d.rotateMode == RotateMode::FastBeyond360) d.fromVector3 = t->localEulerAngles();
            else d.toRotation = Quaternion::Euler(d.toVector3);
            break;
        case TweenKind::LookAt: {
            if (!t) break;
            d.fromRotation = t->rotation();
            Vector3 dir = d.toVector3 - t->position();
            // A point practically at the transform's own position gives no direction to look in,
            // so the rotation stays as it is.
            d.toRotation = dir.sqrMagnitude() > 1e-12f ? Quaternion::LookRotation(dir) : d.fromRotation;
            break;
        }
        case TweenKind::Float:
            if (!d.fromGiven && d.getFloat) {
                // The getter may kill this very tween; the raised count keeps the function object
                // alive until it has returned.
                ++busy_;
                d.fromFloat = d.getFloat();
                EndUserCall();
            }
            break;
        case TweenKind::Vector2:
            if (d.getVector2) {
                ++busy_;
                d.fromVector2 = d.getVector2();
                EndUserCall();
            }
            break;
        case TweenKind::Callback: break;
    }
}

void TweenManager::Apply(TweenData& d, float t) {
    // Before the first loop there are no captured start values to blend from.
    if (!d.started) return;
    // Back curves take e below 0 or above 1, which is why the blends below are the unclamped ones.
    float e = Easing::Evaluate(d.ease, t);
    Transform* tr = TransformOf(d);
    switch (d.kind) {
        case TweenKind::Scale:
            if (tr) tr->SetLocalScale(Vector3::LerpUnclamped(d.fromVector3, d.toVector3, e));
            break;
        case TweenKind::PunchScale:
            if (tr) tr->SetLocalScale(d.fromVector3 + d.toVector3 * PunchCurve(e, d.punchSegments, d.elasticity));
            break;
        case TweenKind::LocalRotate:
            if (!tr) break;
            if (d.rotateMode == RotateMode::FastBeyond360)
                tr->SetLocalRotation(Quaternion::Euler(Vector3::LerpUnclamped(d.fromVector3, d.toVector3, e)));
            else tr->SetLocalRotation(Quaternion::SlerpUnclamped(d.fromRotation, d.toRotation, e));
            break;
        case TweenKind::LookAt:
            if (tr) tr->SetRotation(Quaternion::SlerpUnclamped(d.fromRotation, d.toRotation, e));
            break;
        case TweenKind::Float:
            if (d.setFloat) {
                ++busy_;
                d.setFloat(d.fromFloat + (d.toFloat - d.fromFloat) * e);
                EndUserCall();
            }
            break;
        case TweenKind::Vector2:
            if (d.setVector2) {
                ++busy_;
                d.setVector2(d.fromVector2 + (d.toVector2 - d.fromVector2) * e);
                EndUserCall();
            }
            break;
        case TweenKind::Callback: break;
    }
}

void TweenManager::Call(std::function<void()>& fn) {
    if (!fn) return;
    ++busy_;
    fn();
    EndUserCall();
}

void TweenManager::EndUserCall() {
    // Calls can nest, for example a callback that completes another tween; only the outermost one
    // releases the slots.
    if (--busy_ == 0) FlushRetired();
}

void TweenManager::Finish(TweenData& d, bool forceKill) {
    // User code run below can kill the tween, which zeroes d.serial; comparing with this copy
    // shows whether the record is still the same tween.
    const uint64_t serial = d.serial;
    if (!d.started) {
        CaptureStart(d);  // killed with complete before it began: still lands on the end value
        d.started = true;
    }
    if (d.serial != serial) return;
    Apply(d, 1);
    d.complete = true;
    d.playing = false;
    d.position = d.duration;
    if (d.loops > 0) d.completedLoops = d.loops;
    // The setter, or the call before, may have killed the tween or destroyed its target, so both
    // are checked again before each call.
    if (d.serial == serial && !TargetGone(d)) Call(d.callback);
    if (d.serial == serial && !TargetGone(d)) Call(d.onComplete);
    // forceKill ends the tween even when auto-kill is off, as Kill with complete = true requires.
    if (d.serial == serial && (forceKill || d.autoKill || TargetGone(d))) Retire(d);
}

void TweenManager::Pause(TweenData& d) { d.playing = false; }

void TweenManager::Play(TweenData& d) {
    if (!d.complete) d.playing = true;
}

void TweenManager::Restart(TweenData& d) {
    d.position = 0;
    d.completedLoops = 0;
    d.delayLeft = d.delay;
    d.complete = false;
    d.playing = true;
    d.armedFrame = Engine::Get().frameCount();
    // A tween still in its first delay has not touched its target, so there is nothing to put
    // back.
    if (d.started) Apply(d, 0);
}

void TweenManager::Kill(TweenData& d, bool complete) {
    // A tween that already completed and was kept is only retired, so OnComplete does not run a
    // second time.
    if (complete && !d.complete && !TargetGone(d)) Finish(d, true);
    else Retire(d);
}

int TweenManager::KillTarget(const Component* target, bool complete) {
    if (!target) return 0;
    int n = 0;
    // Completing a tween runs user code that may create or kill others; slots stay reserved until
    // the loop ends, and the size is read afresh each turn.
    ++busy_;
    for (size_t i = 0; i < slots_.size(); ++i) {
        TweenData& d = slots_[i];
        if (d.serial == 0) continue;
        if (!(d.hasTarget && d.target.get() == target) && !(d.hasLink && d.link.get() == target)) continue;
        Kill(d, complete);
        ++n;
    }
    --busy_;
    FlushRetired();
    return n;
}

void TweenManager::KillAll() {
    ++busy_;
    // Goes straight to Retire, so no end values are set and no completion calls are made.
    for (auto& d : slots_)
        if (d.serial != 0) Retire(d);
    --busy_;
    FlushRetired();
}

void TweenManager::Retire(TweenData& d) {
    if (d.serial == 0) return;
    // Handles stop matching from here on. The zero also makes a second Retire return early, so a
    // slot is queued only once.
    d.serial = 0;
    retired_.push_back(d.slot);
    if (busy_ == 0) FlushRetired();
}

void TweenManager::FlushRetired() {
    // A function held by one of these slots may still be running; clearing it now would destroy it
    // in mid-call.
    if (busy_ > 0) return;
    for (uint32_t slot : retired_) {
        TweenData& d = slots_[slot];
        // Drop what the tween held (callbacks may own captured state) before the slot is reused.
        d.target.reset();
        d.link.reset();
        d.getFloat = nullptr;
        d.setFloat = nullptr;
        d.getVector2 = nullptr;
        d.setVector2 = nullptr;
        d.callback = nullptr;
        d.onComplete = nullptr;
        free_.push_back(slot);
    }
    retired_.clear();
}

}  // namespace engine
