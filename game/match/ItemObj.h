#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/GameEnums.h"

namespace engine {
class AudioSource;
class Material;
class ParticleSystem;
class Transform;
}  // namespace engine

namespace Tamblewick {

class RoleController;

// Every touchable thing of a level: gold, bricks, keys, power-ups, teleports, water, cages.
class ItemObj : public engine::Component {
public:
    ::Tamblewick::ItemType ItemType = ::Tamblewick::ItemType::None;  // set in the template
    engine::Ref<ItemObj> teleportPoint;
    std::vector<engine::Ref<engine::Transform>> teleportPlayers;
    engine::Ref<engine::ParticleSystem> teleportEf;
    engine::Ref<RoleController> lockPeople;

    // Called by level construction on each kept item.
    void Init();
    void SetLockPeople(RoleController* roleController) { lockPeople = roleController; }
    int RandomId() const { return randomId; }

    void Start() override;

private:
    std::shared_ptr<engine::Material> _material;
    engine::Ref<engine::AudioSource> _audioSource;
    int randomId = 0;
};

}  // namespace Tamblewick
