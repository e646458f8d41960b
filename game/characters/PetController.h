#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

namespace Tamblewick {

// The chosen pet, following the player's character around the level.
class PetController : public engine::Component {
public:
    // Follow this character; the pet appears half a unit to its right and one unit behind, facing it.
    void SetPlayer(engine::Transform* playerTrans);
    engine::Transform* PlayerTrans() const { return playerTrans_.get(); }

private:
    engine::Ref<engine::Transform> playerTrans_;
};

}  // namespace Tamblewick
