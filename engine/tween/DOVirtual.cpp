/*
 * Fills in pooled records from TweenManager::Create for tweens without a target; the manager's
 * later passes run them.
 */
#include "engine/tween/DOVirtual.h"

#include <algorithm>

#include "engine/tween/TweenManager.h"

namespace engine {

Tween DOVirtual::Float(float from, float to, float duration, std::function<void(float)> fn) {
    TweenData* d;
    Tween t = TweenManager::Get().Create(TweenKind::Float, d);
    d->fromFloat = from;
    // Keeps CaptureStart from looking for a getter, so `from` stands.
    d->fromGiven = true;
    d->toFloat = to;
    d->setFloat = std::move(fn);
    d->duration = std::max(0.0f, duration);
    return t;
}

Tween DOVirtual::DelayedCall(float delay, std::function<void()> fn, bool ignoreTimeScale) {
    TweenData* d;
    Tween t = TweenManager::Get().Create(TweenKind::Callback, d);
    d->callback = std::move(fn);
    d->ease = Ease::Linear;
    d->ignoreTimeScale = ignoreTimeScale;
    // delayLeft counts down; delay keeps the full value that Restart reloads.
    d->delay = d->delayLeft = std::max(0.0f, delay);
    return t;
}

}  // namespace engine
