#pragma once
#include <memory>

#include "engine/core/Ref.h"
#include "game/flow/UIItemBase.h"

namespace engine {
class Button;
class Image;
class Slider;
class Sprite;
class Transform;
}  // namespace engine

namespace Tamblewick {

// Settings: the sound switch and the joystick size slider.
class SettingPanel : public UIItemBase {
public:
    engine::Ref<engine::Image> AudioState;
    engine::Ref<engine::Transform> JoystickTrans;
    engine::Ref<engine::Slider> Slider;
    std::shared_ptr<engine::Sprite> PlaySprite;
    std::shared_ptr<engine::Sprite> MuteSprite;
    engine::Ref<engine::Button> audioBtn;
    engine::Ref<engine::Button> closeBtn;

    void Awake() override;
    void Start() override;
    void ChangeAudioStateBtnEvent();
    void ChangeAudioState(bool isPlay);
    void OnJoystickChanged();

    // The joystick's uniform scale for a slider value.
    static float JoystickScale(float v) { return 0.5f + v * 0.5f; }
};

}  // namespace Tamblewick
