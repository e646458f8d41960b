#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"

namespace engine {

class AudioClip;
class AudioListener;
class AudioSource;

// The sound device and the mixer channels (SDL2_mixer). Windowed runs open the default device and fall
// back to SDL's dummy driver when there is none; headless runs open nothing, yet plays are counted and
// play state follows the clip lengths, so behaviour can be asserted. Each frame, 3D sources get their
// distance fall-off and pan from the listener.
class AudioSystem : public EngineSystem {
public:
    AudioSystem();
    ~AudioSystem() override;
    int order() const override { return 900; }
    void Render() override;

    static AudioSystem& Get();

    // Master volume of every source [Limit: 0..1] (AudioListener::volume).
    float masterVolume = 1.0f;

    bool deviceOpen() const { return open_; }
    // Name of the SDL audio driver in use ("" when none is open).
    const std::string& driverName() const { return driver_; }
    // Plays started since the system was created (every source, one-shots too).
    long long totalPlays() const { return totalPlays_; }

    void Play(AudioSource* source, AudioClip* clip, float volumeScale, bool oneShot);
    void Stop(AudioSource* source);
    bool IsPlaying(const AudioSource* source) const;

    void Add(AudioSource* s);
    void Remove(AudioSource* s);
    void Add(AudioListener* l);
    void Remove(AudioListener* l);
    AudioListener* listener() const { return listeners_.empty() ? nullptr : listeners_.front(); }

    // Mixer chunk for a WAV file when a device is open, else null (clips call these).
    static void* LoadChunk(const std::string& path);
    static void FreeChunk(void* chunk);

private:
    void ApplyMix(AudioSource* s, int channel);
    bool open_ = false;
    bool ownsSubsystem_ = false;
    std::string driver_;
    long long totalPlays_ = 0;
    std::vector<AudioSource*> sources_;
    std::vector<AudioListener*> listeners_;
    std::vector<AudioSource*> channelOwner_;  // per mixer channel; null for one-shots and free channels
};

}  // namespace engine
