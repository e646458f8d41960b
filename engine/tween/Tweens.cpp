/*
 * Builds tweens that act on a component by recording the end value, the duration and the target to
 * die with. Make does the shared part, and each factory then fills in the fields its kind uses.
 * Anchored positions and fades are ordinary getter and setter tweens made through Tweens::To.
 * Nothing is read from the target here; the manager does that when the first loop starts.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
Tween Make(TweenKind kind, Component* target, float duration, TweenData*& d) {
    Tween t = TweenManager::Get().Create(kind, d);
    d->target = target;
    // A null target must count as having none; otherwise the manager would take the empty
    // reference for a destroyed target and retire the tween.
    d->hasTarget = target != nullptr;
    d->duration = std::max(0.0f, duration);
    return t;
}
}  // namespace

Tween DOScale(Transform* target, const Vector3& end, float duration) {
    TweenData* d;
    Tween t = Make(TweenKind::Scale, target, duration, d);
    d->toVector3 = end;
    return t;
}

Tween DOPunchScale(Transform* target, const Vector3& punch, float duration, int vibrato, float elasticity) {
    TweenData* d;
    Tween t = Make(TweenKind::PunchScale, target, duration, d);
    d->toVector3 = punch;
    // Rounds to the nearest whole number of segments: 10 per second over 0.25 s gives 3, while
    // over 0.1 s it gives 1, raised to 2 so that the punch goes out and comes back.
    d->punchSegments = std::max(2, static_cast<int>(static_cast<float>(vibrato) * d->duration + 0.5f));
    d->elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    return t;
}

Tween DOLocalRotate(Transform* target, const Vector3& end, float duration, RotateMode mode) {
    TweenData* d;
    Tween t = Make(TweenKind::LocalRotate, target, duration, d);
    d->toVector3 = end;
    d->rotateMode = mode;
    return t;
}

Tween DOLookAt(Transform* target, const Vector3& worldPoint, float duration) {
    TweenData* d;
    Tween t = Make(TweenKind::LookAt, target, duration, d);
    // Only the point is stored; the rotation towards it is worked out once, when the first loop
    // starts, and does not follow later movement.
    d->toVector3 = worldPoint;
    return t;
}

Tween Tweens::To(Component* owner, std::function<float()> get, std::function<void(float)> set, float end,
                 float duration) {
    TweenData* d;
    Tween t = Make(TweenKind::Float, owner, duration, d);
    // Called once, for the start value; after that only the setter runs.
    d->getFloat = std::move(get);
    d->setFloat = std::move(set);
    d->toFloat = end;
    return t;
}

Tween Tweens::To(Component* owner, std::function<Vector2()> get, std::function<void(Vector2)> set, const Vector2& end,
                 float duration) {
    TweenData* d;
    Tween t = Make(TweenKind::Vector2, owner, duration, d);
    d->getVector2 = std::move(get);
    d->setVector2 = std::move(set);
    d->toVector2 = end;
    return t;
}

Tween DOAnchorPos(RectTransform* target, const Vector2& end, float duration) {
    // The tween dies with the widget before either function could reach a destroyed one.
    return Tweens::To(
        target, [target] { return target->GetAnchoredPosition(); },
        [target](Vector2 p) { target->SetAnchoredPosition(p); }, end, duration);
}

Tween DOFade(CanvasGroup* target, float end, float duration) {
    return Tweens::To(
        target, [target] { return target->alpha; }, [target](float a) { target->alpha = a; }, end, duration);
}

Tween DOFade(Graphic* target, float end, float duration) {
    // Writes only the alpha, so colour changes made by other code during the fade are kept.
    return Tweens::To(
        target, [target] { return target->color.a; }, [target](float a) { target->color.a = a; }, end, duration);
}

// Matches tweens linked to the component through SetLink as well as those made on it.
int Tweens::Kill(Component* target, bool complete) { return TweenManager::Get().KillTarget(target, complete); }

void Tweens::KillAll() { TweenManager::Get().KillAll(); }

}  // namespace engine
