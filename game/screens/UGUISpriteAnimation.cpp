/*
 * Plays a list of sprites on the Image of the same object, forwards or backwards. The control
 * methods only set the frame, direction and playing flag; Update reads them and advances the
 * picture.
 */
#include "game/screens/UGUISpriteAnimation.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

namespace Tamblewick {

void UGUISpriteAnimation::Awake() { ImageSource = GetComponent<engine::Image>(); }

void UGUISpriteAnimation::Start() {
    // AutoPlay overrides whatever IsPlaying was set to beforehand.
    if (AutoPlay) {
        IsPlaying = true;
        Foward = true;
    } else {
        IsPlaying = false;
    }
}

void UGUISpriteAnimation::SetSprite(int idx) {
    // An index outside the list leaves the picture as it is, which also lets Stop and Rewind run
    // with no frames.
    if (idx < 0 || idx >= FrameCount()) return;
    if (engine::Image* img = ImageSource.get()) img->sprite = SpriteFrames[static_cast<size_t>(idx)];
}

void UGUISpriteAnimation::Play() {
    IsPlaying = true;
    Foward = true;
}

void UGUISpriteAnimation::PlayReverse() {
    IsPlaying = true;
    Foward = false;
}

void UGUISpriteAnimation::Pause() { IsPlaying = false; }

void UGUISpriteAnimation::Resume() {
    // Unlike Play, this keeps the direction, so a paused reverse run goes on backwards.
    if (!IsPlaying) IsPlaying = true;
}

void UGUISpriteAnimation::Stop() {
    mCurFrame = 0;
    SetSprite(0);
    IsPlaying = false;
}

void UGUISpriteAnimation::Rewind() {
    mCurFrame = 0;
    SetSprite(0);
    IsPlaying = true;
    Foward = true;
}

void UGUISpriteAnimation::Update() {
    if (!IsPlaying || FrameCount() == 0) return;
    mDelta += engine::Time::deltaTime();
    // At 10 FPS a step comes once more than 0.1 s has built up. The remainder is dropped, so one
    // Update moves at most one frame, however long it took.
    if (!(mDelta > 1.0f / FPS)) return;
    mDelta = 0;
    mCurFrame += Foward ? 1 : -1;
    if (mCurFrame >= FrameCount()) {
        // Without Loop the run ends before SetSprite, leaving the last picture visible.
        if (!Loop) {
            IsPlaying = false;
            return;
        }
        mCurFrame = 0;
    }
    if (mCurFrame < 0) {
        if (!Loop) {
            IsPlaying = false;
            return;
        }
        // Running backwards past 0 wraps to the end: with 5 frames, -1 becomes 4.
        mCurFrame = FrameCount() - 1;
    }
    SetSprite(mCurFrame);
}

ENGINE_COMPONENT(UGUISpriteAnimation) {
    type.Field("FPS", &UGUISpriteAnimation::FPS)
        .Field("SpriteFrames", &UGUISpriteAnimation::SpriteFrames)
        .Field("IsPlaying", &UGUISpriteAnimation::IsPlaying)
        .Field("Foward", &UGUISpriteAnimation::Foward)
        .Field("AutoPlay", &UGUISpriteAnimation::AutoPlay)
        .Field("Loop", &UGUISpriteAnimation::Loop);
}

}  // namespace Tamblewick
