#include "game/match/ItemObj.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "game/characters/RoleController.h"
#include "game/core/AudioManager.h"
#include "game/core/PrefabsManager.h"

namespace Tamblewick {

void ItemObj::Start() {
    _audioSource = GetComponent<engine::AudioSource>();
    randomId = engine::Random::Range(0, 10000);
    switch (ItemType) {
        case ::Tamblewick::ItemType::Cage:
            if (AudioManager::AllowPlay && _audioSource) _audioSource->Play();
            break;
        case ::Tamblewick::ItemType::WaterSpot:
            if (auto* r = gameObject()->GetComponentInChildren<engine::MeshRenderer>()) _material = r->material();
            break;
        case ::Tamblewick::ItemType::Teleport: {
            teleportPlayers.clear();
            teleportPoint = nullptr;
            if (engine::Transform* parent = transform()->parent())
                for (ItemObj* other : parent->gameObject()->GetComponentsInChildren<ItemObj>())
                    if (other != this) {
                        teleportPoint = other;
                        break;
                    }
            if (!teleportPoint) {
                engine::Log::Info("没有传送对象，我匿了");
                gameObject()->SetActive(false);
                return;
            }
            if (engine::Transform* ef = transform()->Find("teleportEf"))
                teleportEf = ef->gameObject()->GetComponent<engine::ParticleSystem>();
            break;
        }
        default: break;
    }
}

void ItemObj::Init() {
    switch (ItemType) {
        case ::Tamblewick::ItemType::Gold:
        case ::Tamblewick::ItemType::GoldBrick: {
            engine::Transform* entity = transform()->Find("EntityObj");
            if (!entity) break;
            float tilt = static_cast<float>(engine::Random::Range(20, 60));
            entity->SetLocalEulerAngles({tilt, 0, 0});
            float s = engine::Random::value() > 0.5f ? 1.0f : -1.0f;
            engine::DOLocalRotate(entity, {tilt, s * 359.0f, 0}, 5.0f, engine::RotateMode::FastBeyond360)
                .SetEase(engine::Ease::Linear)
                .SetLoops(-1, engine::LoopType::Restart);
            break;
        }
        case ::Tamblewick::ItemType::Through:
            if (PrefabsManager* pm = PrefabsManager::Instance())
                pm->CreateEffect(EffectType::Through, transform()->position(), -1, transform());
            break;
        case ::Tamblewick::ItemType::Accelerate:
            if (PrefabsManager* pm = PrefabsManager::Instance())
                pm->CreateEffect(EffectType::Acc, transform()->position(), -1, transform());
            break;
        default: break;
    }
}

ENGINE_COMPONENT(ItemObj) {
    type.Field("ItemType", &ItemObj::ItemType).Field("teleportPoint", &ItemObj::teleportPoint);
}

}  // namespace Tamblewick
