// Sound sources: plays counted without a device, play state by clip length, 3D fall-off and pan, and the
// real mixer on SDL's dummy driver.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace engine {
namespace {

class AudioTest : public test::EngineFixture {
protected:
    AudioSource* Source(const char* clip, bool loop = false, bool playOnAwake = false) {
        GameObject* go = GameObject::Create("Speaker");
        go->SetActive(false);
        auto* s = go->AddComponent<AudioSource>();
        s->clip = clip ? Resources::Load<AudioClip>(clip) : nullptr;
        s->loop = loop;
        s->playOnAwake = playOnAwake;
        go->SetActive(true);
        return s;
    }
};

TEST_F(AudioTest, ClipsReadTheirLengthFromTheWavHeader) {
    auto gold = Resources::Load<AudioClip>("Tamblewick/Audio/gold");
    ASSERT_TRUE(gold);
    EXPECT_EQ(gold->name, "gold");
    EXPECT_GT(gold->length(), 0.01f);
    EXPECT_LT(gold->length(), 10.0f);
    EXPECT_GT(gold->frequency(), 0);
    EXPECT_EQ(gold->chunk(), nullptr);  // headless: nothing decoded for a mixer

    test::TempDir dir{"tamblewick-audio"};
    dir.Write("short.wav", "RIFF\x10\0\0\0WAVEjunk");
    dir.Write("text.wav", "hello");
    LogCapture capture;
    EXPECT_EQ(AudioClip::LoadFile(dir.path() + "/short.wav", "short"), nullptr);
    EXPECT_EQ(AudioClip::LoadFile(dir.path() + "/text.wav", "text"), nullptr);
    EXPECT_EQ(AudioClip::LoadFile(dir.path() + "/none.wav", "none"), nullptr);
    ASSERT_EQ(capture.Errors().size(), 3u);
    EXPECT_NE(capture.Errors()[1].find("text.wav: not a WAV file"), std::string::npos);
}

TEST_F(AudioTest, HeadlessPlaysAreCountedAndLastTheClipsLength) {
    AudioSource* s = Source("Tamblewick/Audio/gold");
    const float len = s->clip->length();
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    s->Play();  // again from the start
    EXPECT_EQ(s->playCount(), 2);
    EXPECT_TRUE(s->isPlaying());
    StepSeconds(len * 0.5f);
    EXPECT_TRUE(s->isPlaying());
    StepSeconds(len * 0.6f + 0.05f);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FALSE(AudioSystem::Get().deviceOpen());
    EXPECT_EQ(AudioSystem::Get().totalPlays(), 2);

    AudioSource* loop = Source("Tamblewick/Audio/gold", true);
    loop->Play();
    StepSeconds(len * 3);
    EXPECT_TRUE(loop->isPlaying());
    loop->Stop();
    EXPECT_FALSE(loop->isPlaying());
    loop->gameObject()->SetActive(false);  // disabling stops a source too
    loop->gameObject()->SetActive(true);
    EXPECT_FALSE(loop->isPlaying());

    AudioSource* none = Source(nullptr);
    none->Play();  // no clip: nothing happens
    EXPECT_EQ(none->playCount(), 0);
    Source("Tamblewick/Audio/key", false, true);  // plays on awake
    EXPECT_EQ(AudioSystem::Get().totalPlays(), 4);
}

TEST_F(AudioTest, ThreeDimensionalSourcesFadeWithDistanceAndPanByTheListener) {
    GameObject* ears = GameObject::Create("Ears");
    ears->AddComponent<AudioListener>();
    ears->transform()->SetEulerAngles({0, 90, 0});  // facing +x: its right is -z
    AudioSource* s = Source("Tamblewick/Audio/gold");
    s->minDistance = 2;
    s->maxDistance = 12;
    s->volume = 0.8f;
    struct Case {
        float blend;
        Vector3 pos;
        float volume, pan;
    };
    const Case cases[] = {
        {1, {1, 0, 0}, 0.8f, 0},      // inside minDistance, straight ahead
        {1, {7, 0, 0}, 0.4f, 0},      // half way to silence
        {1, {20, 0, 0}, 0, 0},        // beyond maxDistance
        {1, {0, 0, -7}, 0.4f, 1},     // to the listener's right
        {1, {0, 0, 7}, 0.4f, -1},     // to its left
        {0.5f, {20, 0, 0}, 0.4f, 0},  // half 2D keeps half the volume
        {0, {0, 0, 20}, 0.8f, 0},     // 2D: no fall-off, no pan
    };
    for (const auto& c : cases) {
        s->spatialBlend = c.blend;
        s->transform()->SetPosition(c.pos);
        EXPECT_NEAR(s->EffectiveVolume(), c.volume, 1e-4f) << c.pos.x << ", " << c.pos.z << " blend " << c.blend;
        EXPECT_NEAR(s->Pan(), c.pan * c.blend, 1e-4f) << c.pos.x << ", " << c.pos.z;
    }
    s->volume = 7;  // out of range: clamped
    s->spatialBlend = 0;
    EXPECT_FLOAT_EQ(s->EffectiveVolume(), 1.0f);
    s->mute = true;
    EXPECT_FLOAT_EQ(s->EffectiveVolume(), 0.0f);
}

// A windowed run without a sound card: the mixer opens on SDL's dummy driver and really plays.
TEST_F(AudioTest, WithoutASoundCardTheDummyDriverPlays) {
    struct DummyDriver {
        DummyDriver() { setenv("SDL_AUDIODRIVER", "dummy", 1); }
        ~DummyDriver() { unsetenv("SDL_AUDIODRIVER"); }
    } driver;
    EngineConfig config = DefaultConfig();
    config.headless = false;
    RestartEngine(config);
    AudioSystem& audio = AudioSystem::Get();
    ASSERT_TRUE(audio.deviceOpen());
    EXPECT_EQ(audio.driverName(), "dummy");
    AudioSource* s = Source("Tamblewick/Audio/gold");
    ASSERT_NE(s->clip->chunk(), nullptr);
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_GE(s->channel, 0);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
}

}  // namespace
}  // namespace engine
