/*
 * Turns calls on a handle into changes to the pooled tween it names. Each call first resolves slot
 * and serial through the running engine's manager, and does nothing when that yields no tween.
 * Options are written straight into the record, while pausing, playing, restarting and killing go
 * through the manager.
 */
#include "engine/tween/Tween.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/tween/TweenManager.h"

namespace engine {

namespace {
// The running engine's manager, without creating one (a handle alone never starts the system).
TweenManager* Manager() {
    Engine* e = Engine::Current();
    return e ? e->FindSystem<TweenManager>() : nullptr;
}
}  // namespace

// Resolving also retires a tween whose target or link has died, so even a query such as IsActive
// can end one.
TweenData* Tween::Data() const {
    if (serial_ == 0) return nullptr;
    TweenManager* m = Manager();
    return m ? m->Resolve(slot_, serial_) : nullptr;
}

Tween& Tween::SetDelay(float seconds) {
    if (TweenData* d = Data()) {
        d->delay = std::max(0.0f, seconds);
        // A tween that has already begun keeps running; the new delay then counts only from the
        // next Restart.
        if (!d->started) d->delayLeft = d->delay;
    }
    return *this;
}

Tween& Tween::SetEase(Ease ease) {
    if (TweenData* d = Data()) d->ease = ease;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType) {
    if (TweenData* d = Data()) d->loops = loops < 0 ? -1 : std::max(1, loops);
    return *this;
}

Tween& Tween::SetUpdate(bool ignoreTimeScale) {
    if (TweenData* d = Data()) d->ignoreTimeScale = ignoreTimeScale;
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    if (TweenData* d = Data()) d->autoKill = autoKill;
    return *this;
}

Tween& Tween::SetLink(Component* owner) {
    if (TweenData* d = Data()) {
        d->link = owner;
        // Kept apart from the reference so that no link (false) differs from a link that has died
        // (true with an empty reference).
        d->hasLink = owner != nullptr;
    }
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
    if (TweenData* d = Data()) d->onComplete = std::move(fn);
    return *this;
}

void Tween::Pause() {
    // Manager() cannot be null here, because Data() has just resolved through it.
    if (TweenData* d = Data()) Manager()->Pause(*d);
}

void Tween::Play() {
    if (TweenData* d = Data()) Manager()->Play(*d);
}

void Tween::Restart() {
    if (TweenData* d = Data()) Manager()->Restart(*d);
}

void Tween::Kill(bool complete) {
    if (TweenData* d = Data()) Manager()->Kill(*d, complete);
}

bool Tween::IsActive() const { return Data() != nullptr; }

bool Tween::IsPlaying() const {
    const TweenData* d = Data();
    return d && d->playing && !d->complete;
}

bool Tween::IsComplete() const {
    const TweenData* d = Data();
    return d && d->complete;
}

}  // namespace engine
