/*
 * Checks that the AudioManager picks the right clip and place for an item sound, obeys the static
 * AllowPlay switch, and comes into being on first use. The fixture instantiates the manager's
 * prefab and stops early if one of its three sources is not set, since the tests read their play
 * counts directly. The last test runs on an engine of its own, where no manager exists beforehand.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Resources.h"
#include "engine/core/Transform.h"
#include "game/core/CoreFixture.h"

namespace Tamblewick::test {
namespace {

class AudioManagerTest : public CoreFixture {
protected:
    AudioManager* audio = nullptr;
    void SetUp() override {
        CoreFixture::SetUp();
        engine::GameObject* go =
            engine::Instantiate(engine::Resources::LoadPrefab("Tamblewick/Prefabs/Managers/AudioManager"));
        ASSERT_NE(go, nullptr);
        audio = go->GetComponent<AudioManager>();
        ASSERT_NE(audio, nullptr);
        ASSERT_TRUE(audio->itemAudio && audio->btnAudio && audio->downAudio);
    }
};

TEST_F(AudioManagerTest, EachItemPlaysItsClipAtTheItem) {
    // The switch is static and shared by the whole game, so each test sets the value it depends
    // on.
    AudioManager::AllowPlay = true;
    struct Case {
        ItemType type;
        std::shared_ptr<engine::AudioClip> clip;
    };
    // The order matters for the last entry: Teleport has no clip of its own and expects the one
    // left by Cage just before it.
    const Case cases[] = {{ItemType::Gold, audio->goldClip},
                          {ItemType::GoldBrick, audio->keyClip},
                          {ItemType::Key, audio->keyClip},
                          {ItemType::Cage, audio->cageClip},
                          {ItemType::Teleport, audio->cageClip}};  // other types replay the last clip
    // Serves as the expected play count and as the z coordinate, so each sound has its own place:
    // the third case plays at z = 2 and brings the count to 3.
    int plays = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        audio->PlayItemAudio(c.type, {3, 0, static_cast<float>(plays)});
        ++plays;
        EXPECT_EQ(audio->itemAudio->clip, c.clip);
        EXPECT_EQ(audio->itemAudio->playCount(), plays);
        EXPECT_EQ(audio->itemAudio->transform()->position(), engine::Vector3(3, 0, static_cast<float>(plays - 1)));
    }
    // If both fields held the same clip, the loop could not tell a gold sound from a key sound.
    EXPECT_NE(audio->goldClip, audio->keyClip);
}

TEST_F(AudioManagerTest, TheSoundSwitchSilencesNewSoundsOnly) {
    AudioManager::AllowPlay = false;
    audio->PlayItemAudio(ItemType::Gold, {0, 0, 0});
    audio->PlayBtn();
    audio->PlayCountDown();
    EXPECT_EQ(audio->itemAudio->playCount(), 0);
    EXPECT_EQ(audio->btnAudio->playCount(), 0);
    EXPECT_EQ(audio->downAudio->playCount(), 0);

    AudioManager::AllowPlay = true;
    audio->PlayBtn();
    audio->PlayCountDown();
    // Exactly one play each: the calls made while the switch was off were dropped, not kept for
    // later.
    EXPECT_EQ(audio->btnAudio->playCount(), 1);
    EXPECT_EQ(audio->downAudio->playCount(), 1);
}

TEST(AudioManagerInstanceTest, IsCreatedFarFromEveryLevelWhenTheSceneHasNone) {
    engine::test::TempDir data("tamblewick-data");
    engine::EngineConfig config;
    config.assetDir = TAMBLEWICK_ASSET_DIR;
    config.dataDir = data.path();
    config.seed = 1;
    engine::Engine engine(config);
    AudioManager* created = AudioManager::Instance();
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->gameObject()->name, "AudioManager");
    EXPECT_EQ(created->transform()->position(), engine::Vector3(9999, 9999, 9999));
    EXPECT_EQ(AudioManager::Instance(), created);
}

}  // namespace
}  // namespace Tamblewick::test
