// What the engine's static facades hold belongs to the running engine: the next one starts from the defaults.
#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSettings.h"
#include "support/EngineFixture.h"

namespace engine {
namespace {

class FreshEngineTest : public test::EngineFixture {};

TEST_F(FreshEngineTest, FacadeValuesStartFromTheirDefaultsInEveryEngine) {
    RenderSettings::fog = true;
    RenderSettings::fogColor = Color(1, 0, 0, 1);
    Screen::SetSize(100, 200, 2.0f);
    Input::mouseAsTouch = false;
    AudioListener::volume = 0.25f;
    EXPECT_TRUE(RenderSettings::fog);
    EXPECT_EQ(RenderSettings::fogColor.get().r, 1.0f);
    EXPECT_EQ(Screen::width(), 100);

    RestartEngine(DefaultConfig());

    EXPECT_FALSE(RenderSettings::fog);
    EXPECT_EQ(RenderSettings::fogColor.get().g, 0.5f);
    EXPECT_EQ(Screen::width(), 720);
    EXPECT_EQ(Screen::height(), 1280);
    EXPECT_EQ(Screen::dpiScale(), 1.0f);
    EXPECT_TRUE(Input::mouseAsTouch);
    EXPECT_EQ(static_cast<float>(AudioListener::volume), 1.0f);
}

}  // namespace
}  // namespace engine
