/*
 * Plays item, button and count-down sounds through three sources assigned in the scene. Awake
 * registers the component as the shared instance and OnDestroy withdraws it, while Instance
 * creates one on demand. Each play method consults the AllowPlay switch first, which DataManager
 * sets from the saved volume.
 */
#include "game/core/AudioManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneSingleton.h"

namespace Tamblewick {

ENGINE_COMPONENT(AudioManager) {
    type.Field("keyClip", &AudioManager::keyClip)
        .Field("goldClip", &AudioManager::goldClip)
        .Field("cageClip", &AudioManager::cageClip)
        .Field("WalkClip", &AudioManager::WalkClip)
        .Field("SwimClip", &AudioManager::SwimClip)
        .Field("itemAudio", &AudioManager::itemAudio)
        .Field("btnAudio", &AudioManager::btnAudio)
        .Field("downAudio", &AudioManager::downAudio);
}

AudioManager* AudioManager::Instance() {
    return engine::SceneSingleton<AudioManager>::Instance([] {
        engine::GameObject* go = engine::GameObject::Create("AudioManager");
        go->transform()->SetPosition({9999, 9999, 9999});
        return go->AddComponent<AudioManager>();
    });
}

void AudioManager::Awake() { engine::SceneSingleton<AudioManager>::Register(this); }

void AudioManager::OnDestroy() { engine::SceneSingleton<AudioManager>::Unregister(this); }

void AudioManager::PlayItemAudio(ItemType itemType, const engine::Vector3& position) {
    if (!AllowPlay) return;
    // A manager that Instance had to create has no sources assigned by a scene, so a null source
    // has to mean silence here.
    engine::AudioSource* source = itemAudio.get();
    if (!source) return;
    // One source serves all item types, so its place and clip are set anew before each Play.
    source->transform()->SetPosition(position);
    switch (itemType) {
        case ItemType::Gold: source->SetClip(goldClip); break;
        case ItemType::GoldBrick:
        case ItemType::Key: source->SetClip(keyClip); break;
        case ItemType::Cage: source->SetClip(cageClip); break;
        default: break;  // keeps the clip it had last
    }
    source->Play();
}

void AudioManager::PlayBtn() {
    // The switch and the source are both tested, so a click is silent when either is missing.
    if (AllowPlay && btnAudio) btnAudio->Play();
}

void AudioManager::PlayCountDown() {
    if (AllowPlay && downAudio) downAudio->Play();
}

}  // namespace Tamblewick
