/*
 * Registers listeners with the audio system while they are enabled, and finds the one in use, or
 * null without an engine or audio system.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"

namespace engine {

AudioListener* AudioListener::main() {
    Engine* e = Engine::Current();
    AudioSystem* a = e ? e->FindSystem<AudioSystem>() : nullptr;
    return a ? a->listener() : nullptr;
}

void AudioListener::OnEnable() { AudioSystem::Get().Add(this); }
void AudioListener::OnDisable() { AudioSystem::Get().Remove(this); }

ENGINE_COMPONENT(AudioListener) {}

}  // namespace engine
