#include "game/core/AudioManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Engine.h"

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

engine::Ref<AudioManager> AudioManager::instance_;

AudioManager* AudioManager::Instance() {
    if (AudioManager* m = instance_.get()) return m;
    if (AudioManager* found = engine::Engine::Get().FindObjectOfType<AudioManager>()) {
        instance_ = found;
        return found;
    }
    engine::GameObject* go = engine::GameObject::Create("AudioManager");
    go->transform()->SetPosition({9999, 9999, 9999});
    AudioManager* created = go->AddComponent<AudioManager>();
    instance_ = created;
    return created;
}

void AudioManager::Awake() {
    if (!instance_) instance_ = this;
}

void AudioManager::OnDestroy() {
    if (instance_.get() == this) instance_.reset();
}

void AudioManager::PlayItemAudio(ItemType itemType, const engine::Vector3& position) {
    if (!AllowPlay) return;
    engine::AudioSource* source = itemAudio.get();
    if (!source) return;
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
    if (AllowPlay && btnAudio) btnAudio->Play();
}

void AudioManager::PlayCountDown() {
    if (AllowPlay && downAudio) downAudio->Play();
}

}  // namespace Tamblewick
