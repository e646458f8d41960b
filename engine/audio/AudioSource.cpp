/*
 * Turns component calls into requests to AudioSystem, which holds the mixer channels, and computes
 * the volume and pan that the system applies. Enabling registers the source and may start its
 * clip; disabling removes it, which also stops its sound. Volume and pan are worked out afresh
 * from the fields and the current listener on each call, so nothing here needs refreshing when an
 * object moves.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/Resources.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

namespace engine {

AudioSource::~AudioSource() = default;

void AudioSource::OnEnable() {
    AudioSystem::Get().Add(this);
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { AudioSystem::Get().Remove(this); }

void AudioSource::Play() {
    if (!clip) return;
    ++playCount_;
    AudioSystem::Get().Play(this, clip.get(), 1.0f, false);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot) return;
    ++playCount_;
    AudioSystem::Get().Play(this, oneShot.get(), volumeScale, true);
}

void AudioSource::Stop() {
    // Get() goes through the running engine, so without one there is nothing to stop.
    if (Engine::Current()) AudioSystem::Get().Stop(this);
}

bool AudioSource::isPlaying() const {
    Engine* e = Engine::Current();
    AudioSystem* a = e ? e->FindSystem<AudioSystem>() : nullptr;
    return a && a->IsPlaying(this);
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> c) { clip = std::move(c); }

void AudioSource::SetClip(const std::string& key) { clip = key.empty() ? nullptr : Resources::Load<AudioClip>(key); }

float AudioSource::EffectiveVolume() const {
    // A NaN volume would pass through clamp unchanged, so non-finite values count as silence.
    float v = mute ? 0.0f : std::clamp(std::isfinite(volume) ? volume : 0.0f, 0.0f, 1.0f);
    v *= std::clamp(AudioListener::volume.get(), 0.0f, 1.0f);
    float blend = std::clamp(spatialBlend, 0.0f, 1.0f);
    const AudioListener* l = AudioListener::main();
    if (blend <= 0 || !l) return v;
    float d = Vector3::Distance(transform()->position(), l->transform()->position());
    // Keeps the far limit above the near one, so a maxDistance below minDistance gives a sharp
    // cut-off, not a reversed fade.
    float lo = std::max(minDistance, 0.0f), hi = std::max(maxDistance, lo + 1e-3f);
    // With limits 1 and 5, distance 2 gives 1 - 1/4 = 0.75; a blend of 0.5 then yields 0.5 + 0.5 *
    // 0.75 = 0.875 of the volume.
    float fall = d <= lo ? 1.0f : (d >= hi ? 0.0f : 1.0f - (d - lo) / (hi - lo));
    return v * (1.0f - blend + blend * fall);
}

float AudioSource::Pan() const {
    float blend = std::clamp(spatialBlend, 0.0f, 1.0f);
    const AudioListener* l = AudioListener::main();
    if (blend <= 0 || !l) return 0.0f;
    // Only direction counts: a source straight to the right gives +blend, one straight ahead 0.
    Vector3 to = (transform()->position() - l->transform()->position()).normalized();
    return blend * Vector3::Dot(to, l->transform()->right());
}

ENGINE_COMPONENT(AudioSource) {
    type.Field("clip", &AudioSource::clip)
        .Field("loop", &AudioSource::loop)
        .Field("volume", &AudioSource::volume)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("spatialBlend", &AudioSource::spatialBlend)
        .Field("minDistance", &AudioSource::minDistance)
        .Field("maxDistance", &AudioSource::maxDistance)
        .Field("mute", &AudioSource::mute);
}

}  // namespace engine
