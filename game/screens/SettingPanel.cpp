/*
 * Connects the sound button and the joystick slider to the stored settings. Start loads both into
 * the controls; later a click or a slider move goes to DataManager, and the icon or the preview
 * joystick follows.
 */
#include "game/screens/SettingPanel.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/core/AudioManager.h"
#include "game/core/DataManager.h"

namespace Tamblewick {

void SettingPanel::Awake() {
    UIItemBase::Awake();
    if (engine::Button* b = audioBtn.get()) b->onClick.AddListener([this] { ChangeAudioStateBtnEvent(); });
    if (engine::Button* b = closeBtn.get()) b->onClick.AddListener([this] { Hide(); });
    if (engine::Slider* s = Slider.get()) s->onValueChanged.AddListener([this](float) { OnJoystickChanged(); });
}

void SettingPanel::Start() {
    ChangeAudioState(AudioManager::AllowPlay);
    engine::Slider* s = Slider.get();
    if (!s) return;
    // Setting the value silently keeps OnJoystickChanged from storing what was just loaded, so the
    // preview has to be scaled by hand below.
    s->SetValueWithoutNotify(DataManager::Instance()->PlayerData.JoystickSize);
    // Slider values 0, 0.5 and 1 give scales 0.5, 0.75 and 1.
    const float k = JoystickScale(s->value);
    if (engine::Transform* j = JoystickTrans.get()) j->SetLocalScale({k, k, k});
}

// The icon follows the state that DataManager returns, so the panel keeps no flag of its own.
void SettingPanel::ChangeAudioStateBtnEvent() { ChangeAudioState(DataManager::Instance()->ChanageAudio()); }

void SettingPanel::ChangeAudioState(bool isPlay) {
    if (engine::Image* img = AudioState.get()) img->sprite = isPlay ? PlaySprite : MuteSprite;
}

void SettingPanel::OnJoystickChanged() {
    engine::Slider* s = Slider.get();
    if (!s) return;
    const float v = s->value;
    const float k = JoystickScale(v);
    if (engine::Transform* j = JoystickTrans.get()) j->SetLocalScale({k, k, k});
    // The raw slider value is stored, not the scale, because Start feeds it back to the slider.
    DataManager::Instance()->SetJoystickSize(v);
}

ENGINE_COMPONENT(SettingPanel) {
    type.Base<UIItemBase>()
        .Field("AudioState", &SettingPanel::AudioState)
        .Field("JoystickTrans", &SettingPanel::JoystickTrans)
        .Field("Slider", &SettingPanel::Slider)
        .Field("PlaySprite", &SettingPanel::PlaySprite)
        .Field("MuteSprite", &SettingPanel::MuteSprite)
        .Field("audioBtn", &SettingPanel::audioBtn)
        .Field("closeBtn", &SettingPanel::closeBtn);
}

}  // namespace Tamblewick
