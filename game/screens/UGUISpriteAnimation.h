#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class Sprite;
}  // namespace engine

namespace Tamblewick {

// A flip-book: shows the pictures of a list one after another at a fixed rate, forwards or backwards,
// once or in a loop.
class UGUISpriteAnimation : public engine::Component {
public:
    float FPS = 5;  // pictures per second
    std::vector<std::shared_ptr<engine::Sprite>> SpriteFrames;
    bool IsPlaying = false;
    bool Foward = true;
    bool AutoPlay = false;
    bool Loop = false;

    int FrameCount() const { return static_cast<int>(SpriteFrames.size()); }
    int CurFrame() const { return mCurFrame; }

    void Awake() override;
    void Start() override;
    void Update() override;

    void SetSprite(int idx);
    void Play();
    void PlayReverse();
    void Pause();
    void Resume();
    void Stop();
    void Rewind();

private:
    engine::Ref<engine::Image> ImageSource;
    int mCurFrame = 0;
    float mDelta = 0;
};

}  // namespace Tamblewick
