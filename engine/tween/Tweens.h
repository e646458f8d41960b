#pragma once
#include <functional>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"

namespace engine {

class CanvasGroup;
class Component;
class Graphic;
class RectTransform;
class Transform;

// Transform tweens. Each reads its start value when its first loop starts (after the delay) and dies,
// silently, with its transform. Durations in seconds; 0 jumps to the end on the first frame.

// Local scale to `end`.
Tween DOScale(Transform* target, const Vector3& end, float duration);
// Local scale kicked by `punch` and swinging back to where it was: `vibrato` swings per second
// (at least one out and one back), backward swings scaled by `elasticity` in 0..1 (0: never below the start).
Tween DOPunchScale(Transform* target, const Vector3& punch, float duration, int vibrato = 10, float elasticity = 1);
// Local rotation to the Euler angles `end` (degrees).
Tween DOLocalRotate(Transform* target, const Vector3& end, float duration, RotateMode mode = RotateMode::Fast);
// World rotation until the forward axis points at `worldPoint` (as seen from where the transform is at the start).
Tween DOLookAt(Transform* target, const Vector3& worldPoint, float duration);

// Anchored position of a widget to `end` (the parent's units); dies with the widget.
Tween DOAnchorPos(RectTransform* target, const Vector2& end, float duration);

// Alpha of a whole group of widgets, or of one image or text (its colour's alpha), to `end` in 0..1.
Tween DOFade(CanvasGroup* target, float end, float duration);
Tween DOFade(Graphic* target, float end, float duration);

// Tweens over any value reached through a getter and a setter (anchored positions, alpha of images and
// groups, ...). The tween dies with `owner` (may be null: then it lives until it ends or is killed).
class Tweens {
public:
    static Tween To(Component* owner, std::function<float()> get, std::function<void(float)> set, float end,
                    float duration);
    static Tween To(Component* owner, std::function<Vector2()> get, std::function<void(Vector2)> set,
                    const Vector2& end, float duration);
    // Kills every tween on `target` (a transform or an owner/link); returns how many.
    static int Kill(Component* target, bool complete = false);
    static void KillAll();
};

}  // namespace engine
