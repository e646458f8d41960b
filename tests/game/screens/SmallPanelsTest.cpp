/*
 * Covers the smaller panels and displays: settings, boss intro, frame-rate readout, picture
 * flip-book and the hidden about panel. Each test builds the object it needs with the fixture's
 * helpers, fills in the public fields and then steps time by hand. Many checks depend on exact
 * moments, such as a button appearing between 0.4 s and 0.8 s, so the size and order of the time
 * steps are part of what is tested.
 */
#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/AudioManager.h"
#include "game/screens/BossPanel.h"
#include "game/screens/FPSDisplay.h"
#include "game/screens/ScreensFixture.h"
#include "game/screens/SettingPanel.h"
#include "game/screens/UGUISpriteAnimation.h"
#include "game/services/AboutCo.h"
#include "game/services/TouchCo.h"

namespace Tamblewick::test {
namespace {

// Adds nothing to the shared fixture; it only gives these tests a suite name of their own.
class SmallPanelsTest : public ScreensFixture {};

TEST_F(SmallPanelsTest, SettingsSwitchTheSoundAndSizeTheJoystick) {
    // The saved size is set before the panel's first frame, because the panel copies it to the
    // slider and the joystick when it starts. A value of 0.4 gives a scale of 0.5 + 0.4 / 2 = 0.7.
    dm->PlayerData.JoystickSize = 0.4f;
    engine::GameObject* go = UiObject("Settings");
    auto* panel = go->AddComponent<SettingPanel>();
    auto play = Pic("play"), mute = Pic("mute");
    panel->PlaySprite = play;
    panel->MuteSprite = mute;
    panel->AudioState = UiChild<engine::Image>(go, "State");
    panel->Slider = UiChild<engine::Slider>(go, "Slider");
    panel->JoystickTrans = UiObject("Stick")->transform();
    // This panel is built in code, so the slider has to be connected by hand for SetValue to reach
    // the panel.
    panel->Slider->onValueChanged.AddListener([panel](float) { panel->OnJoystickChanged(); });
    StepFrames(1);
    EXPECT_FLOAT_EQ(panel->Slider->value, 0.4f);
    EXPECT_FLOAT_EQ(panel->JoystickTrans->localScale().x, 0.7f);
    // The expected picture is taken from the current audio state, so the check holds whether sound
    // starts on or off.
    EXPECT_EQ(panel->AudioState->sprite, AudioManager::AllowPlay ? play : mute);

    struct Case {
        float v, scale;
    };
    // Covers both ends of the range and its middle. The order matters: the last value, 0.5, is the
    // one expected after the restart below.
    for (const Case c : {Case{0, 0.5f}, Case{1, 1}, Case{0.5f, 0.75f}}) {
        SCOPED_TRACE(c.v);
        panel->Slider->SetValue(c.v);
        EXPECT_FLOAT_EQ(panel->JoystickTrans->localScale().y, c.scale);
        EXPECT_FLOAT_EQ(dm->PlayerData.JoystickSize, c.v);
    }
    // Simulates launching the game again. New managers are made and dm is pointed at them, so the
    // value read afterwards comes from storage and not from memory.
    NextStartUp();
    dm = MakeManagers();
    dm->InitPlayerData();
    EXPECT_FLOAT_EQ(dm->PlayerData.JoystickSize, 0.5f) << "saved on change";
}

TEST_F(SmallPanelsTest, TheSoundButtonTwiceRestoresTheVolume) {
    engine::GameObject* go = UiObject("Settings");
    // No slider or joystick is assigned in this test, so the panel's first frame also has to cope
    // with both being absent.
    auto* panel = go->AddComponent<SettingPanel>();
    auto play = Pic("play"), mute = Pic("mute");
    panel->PlaySprite = play;
    panel->MuteSprite = mute;
    panel->AudioState = UiChild<engine::Image>(go, "State");
    StepFrames(1);
    // Noted after the first frame, so that anything the panel does on starting is already
    // included.
    const float volume = dm->PlayerData.Volume;
    panel->ChangeAudioStateBtnEvent();
    EXPECT_NE(dm->PlayerData.Volume, volume);
    EXPECT_EQ(panel->AudioState->sprite, AudioManager::AllowPlay ? play : mute);
    panel->ChangeAudioStateBtnEvent();
    // Exact equality is intended: the second press has to bring back the very same value, not one
    // close to it.
    EXPECT_EQ(dm->PlayerData.Volume, volume);
    EXPECT_EQ(panel->AudioState->sprite, AudioManager::AllowPlay ? play : mute);
}

TEST_F(SmallPanelsTest, TheBossIntroShowsItsButtonAfterThePunchAndMovesOnWhenClosed) {
    engine::GameObject* go = UiObject("Boss");
    auto* boss = go->AddComponent<BossPanel>();
    boss->BossRect = Rect(UiObject("Pic", go));
    boss->OtherObj = UiObject("Other", go);
    boss->BtnObj = UiObject("Btn", go);
    // The intro starts hidden so that the first Hide meets a closed panel, which must do nothing.
    go->SetActive(false);
    boss->Hide();
    EXPECT_EQ(initLevels, 0) << "hiding a hidden intro runs no key chest check";
    boss->Show();
    // At 0.4 s the picture is still animating and the button is held back; at 0.8 s in total the
    // button and the other object must both be visible.
    StepSeconds(0.4f);
    EXPECT_FALSE(boss->BtnObj->activeSelf());
    EXPECT_FALSE(boss->OtherObj->activeSelf());
    StepSeconds(0.4f);
    EXPECT_TRUE(boss->BtnObj->activeSelf());
    EXPECT_TRUE(boss->OtherObj->activeSelf());
    // Closing an open intro leads on to the level, and the counter confirms that this happens
    // exactly once.
    boss->Hide();
    EXPECT_EQ(initLevels, 1) << "too few keys for the chest: the boss level is built";
    EXPECT_FALSE(go->activeSelf());
}

TEST(FPSDisplayTest, ReadoutSizeAndText) {
    // The size is 2 percent of the argument with the fraction cut off: 1920 gives 38.4 and so 38,
    // while 1280 gives 25.6 and so 25, not 26.
    EXPECT_EQ(FPSDisplay::FontSize(1920), 38);
    EXPECT_EQ(FPSDisplay::FontSize(1280), 25);
    // The rate is one divided by the frame time, rounded to a whole number: 1 / 0.016667 is about
    // 59.999 and is shown as 60.
    EXPECT_EQ(FPSDisplay::Format(0.016667f), "16.7 ms (60 fps)");
    EXPECT_EQ(FPSDisplay::Format(0.05f), "50.0 ms (20 fps)");
}

class FlipBookTest : public ScreensFixture {
protected:
    UGUISpriteAnimation* anim = nullptr;
    engine::Image* image = nullptr;
    // The names a, b and c are what Shown() reports, so a whole run of pictures can be compared as
    // a list of letters.
    std::vector<std::shared_ptr<engine::Sprite>> pics{Pic("a"), Pic("b"), Pic("c")};

    // The number of frames must lie between 0 and 3, since it is used as an offset into the three
    // pictures. One step of 0.1 s lets the component start before a test takes over.
    void Make(bool loop, int frames = 3) {
        engine::GameObject* go = UiObject("Flip");
        image = go->AddComponent<engine::Image>();
        anim = go->AddComponent<UGUISpriteAnimation>();
        anim->SpriteFrames.assign(pics.begin(), pics.begin() + frames);
        anim->Loop = loop;
        StepFrames(1, 0.1f);
    }
    // The picture shown after each of `frames` frames of 0.1 s.
    std::vector<std::string> Shown(int frames) {
        std::vector<std::string> out;
        for (int i = 0; i < frames; ++i) {
            StepFrames(1, 0.1f);
            // A missing sprite is written as "-", so that an image without a picture can be
            // recorded without dereferencing null.
            out.push_back(image->sprite ? image->sprite->name : "-");
        }
        return out;
    }
};

TEST_F(FlipBookTest, ChangesOnlyOnceMoreThanAFrameTimeHasGathered) {
    Make(false);
    // Clears the time gathered during the step in Make(), so the count below starts from zero.
    // With 0.1 s left over, the first change would come one frame early.
    anim->Rewind();
    // 0.1, 0.2 (exactly 1/FPS: no change), 0.3 (change, excess dropped), 0.1, 0.2, 0.3 (change) ...
    EXPECT_EQ(Shown(6), (std::vector<std::string>{"a", "a", "b", "b", "b", "c"}));
    EXPECT_EQ(Shown(3), (std::vector<std::string>{"c", "c", "c"})) << "stops on the last picture";
    EXPECT_FALSE(anim->IsPlaying);
}

TEST_F(FlipBookTest, LoopingBackwardsWrapsToTheLastPicture) {
    Make(true);
    anim->Rewind();
    // Playing backwards from the first picture has nowhere lower to go, so with looping on, the
    // next change lands on index 2, picture c.
    anim->PlayReverse();
    EXPECT_EQ(Shown(3), (std::vector<std::string>{"a", "a", "c"}));
    EXPECT_TRUE(anim->IsPlaying);
    anim->Pause();
    EXPECT_EQ(Shown(3), (std::vector<std::string>{"c", "c", "c"}));
    // Unlike Pause, which holds the current picture, Stop returns to the first one straight away,
    // with no frame needed.
    anim->Stop();
    EXPECT_EQ(image->sprite->name, "a");
}

TEST_F(FlipBookTest, AnEmptyListNeverAdvances) {
    Make(true, 0);
    anim->Play();
    // The returned list is not needed; the call serves only to let five frames pass while the
    // animation is playing.
    Shown(5);
    EXPECT_EQ(anim->CurFrame(), 0);
    EXPECT_EQ(image->sprite, nullptr);
}

TEST_F(SmallPanelsTest, NineQuickTapsOpenTheAboutPanelOnTheTopCanvas) {
    engine::GameObject* upper = engine::GameObject::CreateWithTransform("Upper", "RectTransform");
    // The about panel goes to the active canvas with the highest sorting order. The one with order
    // 9 is switched off, so order 5 must win even though it is lower.
    upper->AddComponent<engine::Canvas>()->sortingOrder = 5;
    engine::GameObject* off = engine::GameObject::CreateWithTransform("Off", "RectTransform");
    off->AddComponent<engine::Canvas>()->sortingOrder = 9;
    off->SetActive(false);
    engine::GameObject* go = UiObject("Touch");
    go->AddComponent<engine::Image>();
    go->AddComponent<engine::Button>();
    auto* touch = go->AddComponent<TouchCo>();
    touch->_aboutTemplate = LoadTemplateFromString(R"({"name": "About", "rect": {},
        "components": [{"type": "Image"}, {"type": "Button"}, {"type": "AboutCo", "_verText": {"ref": "Ver"}}],
        "children": [{"name": "Ver", "rect": {}, "components": [{"type": "Text"}]}]})");
    // Checked before any frame has passed, so the component has to clear the image's alpha as soon
    // as it is added.
    EXPECT_EQ(go->GetComponent<engine::Image>()->color.a, 0) << "an invisible button";
    // The taps are 0.1 s apart, close enough together to count as one series.
    for (int i = 0; i < 9; ++i) {
        go->GetComponent<engine::Button>()->onClick.Invoke();
        StepSeconds(0.1f);
    }
    // Exactly one child also shows that the nine taps did not open several panels.
    ASSERT_EQ(upper->transform()->childCount(), 1);
    engine::GameObject* about = upper->transform()->GetChild(0)->gameObject();
    EXPECT_EQ(about->transform()->Find("Ver")->GetComponent<engine::Text>()->text, "v1.4.0");
    // This press comes too early and must be ignored. It is followed by a frame, so that a
    // removal, had one been requested, would have taken effect.
    about->GetComponent<engine::Button>()->onClick.Invoke();
    StepFrames(1);
    EXPECT_TRUE(about->alive()) << "the button answers only after 1 s";
    StepSeconds(1.0f);
    about->GetComponent<engine::Button>()->onClick.Invoke();
    // The closed panel leaves its parent's child list only after a frame, so the count is read
    // after this step.
    StepFrames(1);
    EXPECT_EQ(upper->transform()->childCount(), 0);
}

}  // namespace
}  // namespace Tamblewick::test
