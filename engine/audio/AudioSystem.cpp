/*
 * Opens the mixer and tracks which source holds which of its channels. Play records the link on
 * both sides, the source in channelOwner_ and the channel in the source; Stop, IsPlaying and
 * Render touch a channel only while the two agree, because the mixer may have given it to another
 * sound. Without a device, channel -2 marks a source as playing and endsAt tells when it is over.
 * Sources and listeners are held as raw pointers, so they must be removed before they are
 * destroyed.
 */
#include "engine/audio/AudioSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
constexpr int kChannels = 32;
bool g_open = false;  // the mixer is process-wide

bool OpenMixer() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        // Balances the successful init above, so a second attempt starts the subsystem afresh.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}
}  // namespace

AudioSystem::AudioSystem() {
    Engine* e = Engine::Current();
    // When another instance already holds the mixer, this one stays closed and follows the
    // no-device path.
    if (!e || e->config().headless || g_open) return;
    bool ok = OpenMixer();
    if (!ok) {
        // No sound device (a server, a container): keep running on SDL's dummy driver, which consumes the
        // mix in real time so play state behaves as with a device.
        std::string why = SDL_GetError();
        // SDL picks its driver when the audio subsystem starts, so this must come before the
        // second attempt. The error text was copied first because later SDL calls can replace it.
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        ok = OpenMixer();
        Log::Info("no sound device (" + why + "); " + (ok ? "using the dummy driver" : "sound is off"));
    }
    if (!ok) return;
    open_ = g_open = ownsSubsystem_ = true;
    const char* d = SDL_GetCurrentAudioDriver();
    driver_ = d ? d : "";
    Mix_AllocateChannels(kChannels);
    channelOwner_.assign(kChannels, nullptr);
}

AudioSystem::~AudioSystem() {
    // Sources still registered must not keep a slot or channel number that a later system would
    // take for its own.
    for (auto* s : sources_) {
        s->registrySlot = -1;
        s->channel = -1;
    }
    if (ownsSubsystem_) {
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        g_open = false;
    }
}

AudioSystem& AudioSystem::Get() { return Engine::Get().System<AudioSystem>(); }

void* AudioSystem::LoadChunk(const std::string& path) {
    if (!g_open) return nullptr;
    Mix_Chunk* c = Mix_LoadWAV(path.c_str());
    if (!c) Log::Error(path + ": the mixer cannot decode it (" + std::string(Mix_GetError()) + ")");
    return c;
}

void AudioSystem::FreeChunk(void* chunk) {
    if (chunk) Mix_FreeChunk(static_cast<Mix_Chunk*>(chunk));
}

void AudioSystem::Add(AudioSource* s) {
    // A slot of 0 or more means already registered, so adding twice has no effect.
    if (s->registrySlot >= 0) return;
    s->registrySlot = static_cast<int>(sources_.size());
    sources_.push_back(s);
}

void AudioSystem::Remove(AudioSource* s) {
    Stop(s);
    int slot = s->registrySlot;
    if (slot < 0 || slot >= static_cast<int>(sources_.size()) || sources_[slot] != s) return;
    // Fills the gap with the last source: removing A from A, B, C leaves C, B. The slot of s is
    // cleared last, because s may itself be the last element and get its slot rewritten here.
    sources_[slot] = sources_.back();
    sources_[slot]->registrySlot = slot;
    sources_.pop_back();
    s->registrySlot = -1;
}

void AudioSystem::Add(AudioListener* l) {
    if (std::find(listeners_.begin(), listeners_.end(), l) == listeners_.end()) listeners_.push_back(l);
}

void AudioSystem::Remove(AudioListener* l) {
    auto it = std::find(listeners_.begin(), listeners_.end(), l);
    // Erased in order, not swapped, since the front listener is the one in use and the next oldest
    // should follow it.
    if (it != listeners_.end()) listeners_.erase(it);
}

void AudioSystem::ApplyMix(AudioSource* s, int channel) {
    float v = std::clamp(s->EffectiveVolume(), 0.0f, 1.0f);
    Mix_Volume(channel, static_cast<int>(std::lround(v * MIX_MAX_VOLUME)));
    float pan = std::clamp(s->Pan(), -1.0f, 1.0f);
    // Only the side away from the sound is lowered: pan 0.5 gives left 128 and right 255.
    auto left = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1.0f - pan)));
    auto right = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1.0f + pan)));
    Mix_SetPanning(channel, left, right);
}

void AudioSystem::Play(AudioSource* source, AudioClip* clip, float volumeScale, bool oneShot) {
    ++totalPlays_;
    Engine& e = Engine::Get();
    if (!oneShot) {
        Stop(source);
        // Must follow Stop, which resets endsAt; -1 stands for no end.
        source->endsAt = source->loop ? -1 : e.unscaledTime() + clip->length();
    }
    if (!open_) {
        if (!oneShot) source->channel = -2;  // "playing" without a device
        return;
    }
    auto* chunk = static_cast<Mix_Chunk*>(clip->chunk());
    if (!chunk) return;
    // The first -1 asks for any free channel; the last argument is the repeat count, -1 for
    // endless and 0 for a single play.
    int ch = Mix_PlayChannel(-1, chunk, !oneShot && source->loop ? -1 : 0);
    if (ch < 0 || ch >= kChannels) return;  // every channel busy: this sound is dropped
    // A channel whose sound ran out still names its old owner, which has to let go before the
    // channel changes hands.
    if (AudioSource* prev = channelOwner_[ch]; prev && prev != source) prev->channel = -1;
    // One-shots get no owner, so stopping or replaying the source leaves them sounding and several
    // can overlap.
    channelOwner_[ch] = oneShot ? nullptr : source;
    ApplyMix(source, ch);
    // Replaces the volume ApplyMix just set, keeping its pan: volume 0.5 with scale 0.5 gives 0.25
    // * 128 = 32.
    if (oneShot)
        Mix_Volume(ch, static_cast<int>(std::lround(std::clamp(source->EffectiveVolume() * volumeScale, 0.0f, 1.0f) *
                                                    MIX_MAX_VOLUME)));
    else source->channel = ch;
}

void AudioSystem::Stop(AudioSource* source) {
    int ch = source->channel;
    if (open_ && ch >= 0 && ch < kChannels && channelOwner_[ch] == source) {
        Mix_HaltChannel(ch);
        channelOwner_[ch] = nullptr;
    }
    source->channel = -1;
    source->endsAt = -1;
}

bool AudioSystem::IsPlaying(const AudioSource* source) const {
    int ch = source->channel;
    if (ch == -2) {
        // No device: by the clip's length in unscaled time; loops until stopped.
        return source->endsAt < 0 || Engine::Get().unscaledTime() < source->endsAt;
    }
    if (!open_ || ch < 0 || ch >= kChannels || channelOwner_[ch] != source) return false;
    return Mix_Playing(ch) != 0;
}

void AudioSystem::Render() {
    if (!open_) return;
    for (auto* s : sources_) {
        int ch = s->channel;
        // 2D sources keep the mix they were given when played.
        if (ch >= 0 && ch < kChannels && channelOwner_[ch] == s && s->spatialBlend > 0) ApplyMix(s, ch);
    }
}

}  // namespace engine
