#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"

namespace engine {

class AudioClip;

// Plays one clip at a time; with playOnAwake it starts each time it is enabled. A 3D source (spatialBlend 1) fades
// linearly from full volume at minDistance to silence at maxDistance from the listener and is panned by the listener's
// right vector; 2D sources play at their volume. Headless runs open no device, but plays are counted and isPlaying
// follows the clip's length in game time, so tests can assert on both.
class AudioSource : public Component {
public:
    // --- editor fields
    std::shared_ptr<AudioClip> clip;  // resource key in templates
    bool loop = false;
    float volume = 1.0f;  // [Limit: 0..1]
    bool playOnAwake = true;
    float spatialBlend = 0.0f;   // 0 = 2D .. 1 = 3D
    float minDistance = 1.0f;    // units: full volume up to here
    float maxDistance = 500.0f;  // units: silent from here [Limit: > minDistance]
    bool mute = false;

    ~AudioSource() override;

    // From the start of the clip (restarts a playing one). Nothing happens without a clip.
    void Play();
    void Stop();
    bool isPlaying() const;
    // Plays a clip over whatever this source plays, without changing `clip`.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);
    void SetClip(std::shared_ptr<AudioClip> c);
    // Loads by resource key (an error line and no clip when missing).
    void SetClip(const std::string& key);

    // Plays started since creation (Play and PlayOneShot).
    int playCount() const { return playCount_; }
    // Volume after distance fall-off and the left/right pan (-1..1) for the current listener.
    float EffectiveVolume() const;
    float Pan() const;

    void OnEnable() override;
    void OnDisable() override;

    // Audio system bookkeeping.
    int channel = -1;    // mixer channel, -1 when none
    double endsAt = -1;  // unscaled time at which a non-looping play ends (headless tracking)
    int registrySlot = -1;

private:
    int playCount_ = 0;
};

}  // namespace engine
