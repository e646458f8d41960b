// Scenes: replacing the current scene, background loading with activation on request, objects that stay.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/content/SceneManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace engine {
namespace {

// Builds a tiny set of scenes and templates on disk, then drives scene changes through them, both
// at once and frame by frame. SceneProbe components in those files bump two global counters on
// waking and on destruction, which shows when a scene's objects really become live or go away.
// SetUp zeroes the counters, writes the files and loads Menu, so each test starts with that scene
// active. Background loads advance only while the test steps frames, and the returned operation
// carries their progress and outcome.
int g_awakes = 0, g_destroys = 0;

class SceneProbe : public Component {
public:
    Ref<GameObject> other;
    void Awake() override { ++g_awakes; }
    void OnDestroy() override { ++g_destroys; }
};

}  // namespace

// The JSON files name this component by its type string and fill its reference through the field
// "other", so both strings must match what SetUp writes.
ENGINE_COMPONENT(SceneProbe) { type.Field("other", &SceneProbe::other); }

namespace {

class SceneManagerTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The counters are globals that outlive a single test, so they are reset here, before Menu
        // loads and wakes its own probe.
        g_awakes = g_destroys = 0;
        assets_.Write("Props/Box.json", R"({"name": "Box", "components": [{"type": "SceneProbe"}]})");
        assets_.Write("Props/Lamp.json", R"({"name": "Lamp", "children": [{"template": "Props/Box"}]})");
        assets_.Write("Scenes/Menu.json",
                      R"({"objects": [{"name": "MenuRoot", "components": [{"type": "SceneProbe"}]}]})");
        // Game holds three probes: Level takes one from Props/Box, Spot takes one from the Box
        // nested in Props/Lamp, and Hud has its own. Spot replaces the template's name Lamp while
        // the nested Box keeps its name, which gives the path Level/Spot/Box.
        assets_.Write("Scenes/Game.json", R"({"settings": {"fog": false}, "objects": [
            {"name": "Level", "template": "Props/Box", "children": [{"name": "Spot", "template": "Props/Lamp"}]},
            {"name": "Hud", "components": [{"type": "SceneProbe", "other": {"ref": "Level/Spot/Box"}}]}
        ]})");
        UseAssetFolder(assets_.path());
        ASSERT_TRUE(SceneManager::Get().LoadScene("Menu"));
    }
    test::TempDir assets_{"tamblewick-assets"};
};

TEST_F(SceneManagerTest, SettingsThatAreNoObjectAreALineAndTheSceneLoads) {
    assets_.Write("Scenes/Odd.json", R"({"settings": 5, "objects": [{"name": "OddRoot"}]})");
    ASSERT_TRUE(SceneManager::Get().LoadScene("Odd"));
    EXPECT_TRUE(log().ContainsError("Odd.json: \"settings\" must be an object"));
    EXPECT_NE(GameObject::Find("OddRoot"), nullptr);
}

// Each step is the float nearest its exact fraction: 3 of 4 templates is 0.7, not the float just above it.
TEST_F(SceneManagerTest, ProgressStepsAreTheNearestFloats) {
    for (const char* key : {"A", "B", "C", "D"})
        assets_.Write(std::string("Props/") + key + ".json", std::string(R"({"name": ")") + key + "\"}");
    assets_.Write("Scenes/Four.json", R"({"objects": [{"template": "Props/A"}, {"template": "Props/B"},
        {"template": "Props/C"}, {"template": "Props/D"}]})");
    std::shared_ptr<AsyncOperation> op = SceneManager::Get().LoadSceneAsync("Four");
    // Set before the first frame is stepped, so the load cannot activate the scene and move past
    // 0.9.
    op->allowSceneActivation = false;
    std::vector<float> seen;
    for (int i = 0; i < 10; ++i) {
        StepFrames(1);
        // Only changes are recorded, so it does not matter how many frames a step lasts, and the
        // wait at 0.9 adds a single entry.
        if (seen.empty() || seen.back() != op->progress) seen.push_back(op->progress);
    }
    // Progress starts at 0.1 and the templates share the next 0.8, so each of the four adds 0.2.
    // The vectors compare exactly, with no tolerance for rounding.
    EXPECT_EQ(seen, (std::vector<float>{0.1f, 0.3f, 0.5f, 0.7f, 0.9f}));
}

TEST_F(SceneManagerTest, BackgroundLoadHoldsAtNineTenthsUntilActivationIsAllowed) {
    Ref<GameObject> menu = GameObject::Find("MenuRoot");
    ASSERT_TRUE(menu);
    GameObject* music = GameObject::Create("Music");
    GameObject* track = GameObject::Create("Track");
    track->transform()->SetParent(music->transform(), false);
    DontDestroyOnLoad(track);  // keeps its whole root tree
    // These references turn false once their object is destroyed, so they can be tested after the
    // scene change, where a raw pointer could dangle.
    Ref<GameObject> musicRef = music, trackRef = track;
    // Menu's probe woke during SetUp, so the later checks compare against this count and not
    // against zero.
    const int awakesBefore = g_awakes;

    std::shared_ptr<AsyncOperation> op = SceneManager::Get().LoadSceneAsync("Game");
    op->allowSceneActivation = false;
    float last = 0;
    for (int i = 0; i < 30; ++i) {
        StepFrames(1);
        EXPECT_GE(op->progress, last) << "progress never goes back";
        EXPECT_LE(op->progress, 0.9f);
        last = op->progress;
    }
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(SceneManager::Get().activeSceneName(), "Menu");
    EXPECT_TRUE(menu) << "the old scene runs on while the new one waits";
    EXPECT_EQ(GameObject::Find("Level"), nullptr);
    EXPECT_EQ(g_awakes, awakesBefore) << "nothing of the new scene is live yet";

    op->allowSceneActivation = true;
    // With everything already loaded, one frame is enough to swap the scenes and finish the
    // operation.
    StepFrames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_FALSE(op->failed);
    EXPECT_FLOAT_EQ(op->progress, 1.0f);
    EXPECT_EQ(SceneManager::Get().activeSceneName(), "Game");
    EXPECT_FALSE(menu);
    // The single destroyed probe is the one on MenuRoot; Music and Track carry none.
    EXPECT_EQ(g_destroys, 1);
    EXPECT_TRUE(musicRef && trackRef) << "objects kept across scene changes stay";
    GameObject* level = GameObject::Find("Level");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(g_awakes, awakesBefore + 3) << "Level, its nested Box and Hud woke up";
    GameObject* hud = GameObject::Find("Hud");
    ASSERT_NE(hud, nullptr);
    // The reference must lead to the live Box inside the new scene, the same object that a search
    // by path finds.
    EXPECT_EQ(hud->GetComponent<SceneProbe>()->other.get(), GameObject::Find("Level/Spot/Box"));
    EXPECT_NE(GameObject::Find("Level/Spot/Box"), nullptr);

    // A later scene change still keeps them; the new scene's objects go.
    ASSERT_TRUE(SceneManager::Get().LoadScene("Menu"));
    // LoadScene swaps at once: Level is gone without a frame being stepped.
    EXPECT_EQ(GameObject::Find("Level"), nullptr);
    EXPECT_TRUE(musicRef && trackRef);
}

TEST_F(SceneManagerTest, AMissingSceneFailsAndKeepsTheCurrentOne) {
    EXPECT_FALSE(SceneManager::Get().LoadScene("Nowhere"));
    EXPECT_TRUE(log().ContainsError("Scenes/Nowhere.json"));
    // A missing scene still yields an operation. The failure shows as isDone and failed both being
    // true, so a caller that waits for isDone alone would take it for a success.
    std::shared_ptr<AsyncOperation> op = SceneManager::Get().LoadSceneAsync("Nowhere");
    StepFrames(2);
    EXPECT_TRUE(op->isDone);
    EXPECT_TRUE(op->failed);
    EXPECT_EQ(SceneManager::Get().activeSceneName(), "Menu");
    EXPECT_NE(GameObject::Find("MenuRoot"), nullptr);
}

}  // namespace
}  // namespace engine
