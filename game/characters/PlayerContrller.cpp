#include "game/characters/PlayerContrller.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

namespace Tamblewick {

PlayerContrller::PlayerContrller() { roleBaseType = ::Tamblewick::RoleBaseType::Player; }

void PlayerContrller::Awake() {
    RoleController::Awake();
    ChangeLayer(Layer::Player);
}

ENGINE_COMPONENT(PlayerContrller) { type.Base<RoleController>(); }

}  // namespace Tamblewick
