// Fog and ambient light come from a scene's settings; each scene starts from the defaults.
#include <gtest/gtest.h>

#include "engine/content/SceneManager.h"
#include "engine/render/RenderSettings.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace engine {
namespace {

// Loads three small scene files one after another and reads the static RenderSettings after each
// load. Those values outlive a scene, so the order matters: the plain scene has to follow the
// foggy one to show the reset, and the faulty one follows the plain one.
class RenderSettingsTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        UseAssetFolder(assets_.path());
    }
    test::TempDir assets_{"tamblewick-scenes"};
};

TEST_F(RenderSettingsTest, SceneSettingsSetFogAndAmbientAndTheNextSceneResetsThem) {
    assets_.Write("Scenes/Foggy.json",
                  R"({"settings": {"fog": true, "fogColor": "#336699", "fogStart": 20, "fogEnd": 120,
        "ambient": [0.5, 0.4, 0.3], "background": [0.1, 0.2, 0.3]}, "objects": []})");
    // With no settings block at all, the values seen after this load can come from nothing but the
    // reset.
    assets_.Write("Scenes/Plain.json", R"({"objects": []})");
    assets_.Write("Scenes/Odd.json", R"({"settings": {"fog": "yes", "fogEnd": 90}, "objects": []})");
    ASSERT_TRUE(SceneManager::Get().LoadScene("Foggy"));
    EXPECT_TRUE(RenderSettings::fog);
    // The middle pair of #336699 is green: 0x66 is 102, and 102 / 255 = 0.4.
    EXPECT_NEAR(RenderSettings::fogColor.get().g, 0x66 / 255.0f, 1e-4f);
    EXPECT_FLOAT_EQ(RenderSettings::fogStartDistance, 20);
    EXPECT_FLOAT_EQ(RenderSettings::fogEndDistance, 120);
    EXPECT_FLOAT_EQ(RenderSettings::ambientLight.get().r, 0.5f);
    EXPECT_TRUE(RenderSettings::hasBackground);
    ASSERT_TRUE(SceneManager::Get().LoadScene("Plain"));
    EXPECT_FALSE(RenderSettings::fog);
    EXPECT_FALSE(RenderSettings::hasBackground);
    // A bad value is reported and left at its default; the good ones still apply.
    ASSERT_TRUE(SceneManager::Get().LoadScene("Odd"));
    EXPECT_FALSE(RenderSettings::fog);
    // fogEnd stands after the bad "fog" value in the file, so reading went on past the error.
    EXPECT_FLOAT_EQ(RenderSettings::fogEndDistance, 90);
    EXPECT_TRUE(log().ContainsError("\"fog\" must be true or false"));
}

}  // namespace
}  // namespace engine
