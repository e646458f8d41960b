#include "game/characters/PetController.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"

namespace Tamblewick {

void PetController::SetPlayer(engine::Transform* playerTrans) {
    playerTrans_ = playerTrans;
    if (!playerTrans) return;
    transform()->SetPosition(playerTrans->TransformPoint({0.5f, 0, -1}));
    transform()->LookAt(playerTrans->position());
}

ENGINE_COMPONENT(PetController) {}

}  // namespace Tamblewick
