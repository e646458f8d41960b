#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/EventArg.h"
#include "game/core/GameEnums.h"

namespace engine {
class AudioSource;
class Collider;
class Material;
class ParticleSystem;
class Transform;
}  // namespace engine

namespace Tamblewick {

class RoleController;

// Every touchable thing of a level: gold, bricks, keys, power-ups, teleports, water, cages. It reacts to
// colliders entering and leaving its trigger volume.
class ItemObj : public engine::Component {
public:
    ::Tamblewick::ItemType ItemType = ::Tamblewick::ItemType::None;  // set in the template
    engine::Ref<ItemObj> teleportPoint;
    std::vector<engine::Ref<engine::Transform>> teleportPlayers;  // arrivals still inside this trigger
    engine::Ref<engine::ParticleSystem> teleportEf;
    engine::Ref<RoleController> lockPeople;

    // Called by level construction on each kept item.
    void Init();
    void SetLockPeople(RoleController* roleController);
    int RandomId() const { return randomId; }
    const std::shared_ptr<engine::Material>& WaterMaterial() const { return _material; }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

private:
    void Gold(engine::GameObject* other);
    void GoldBrick(engine::GameObject* other);
    void Key(engine::GameObject* other);
    void Teleport(engine::Transform* t);
    void ReceiveTeleport(engine::Transform* t);
    void ExitTeleportPoint(engine::Transform* t);
    void WaterFootPrint(engine::Transform* t);
    void Accelerate(engine::GameObject* other);
    void Through(engine::GameObject* other);
    void Invisible(engine::GameObject* other);
    void SavePeople(engine::GameObject* other);
    void EnterWaterPool(engine::GameObject* other, bool isEnter);
    void PrepareGameEvent(const EventArg& obj);
    void StartGame(const EventArg& obj);
    // Gold pieces and bricks: sound, sparkle, the player's credit and a hider's trace.
    void TakeGold(engine::GameObject* other, EffectType effect, int gold);
    void Remove();

    std::shared_ptr<engine::Material> _material;
    engine::Ref<engine::AudioSource> _audioSource;
    int randomId = 0;
    // Removal waits for the end of the frame; a second touch in the same step must not credit again.
    bool removed_ = false;
};

}  // namespace Tamblewick
