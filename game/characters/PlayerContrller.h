#pragma once
#include "game/characters/RoleController.h"

namespace Tamblewick {

// The player's character.
class PlayerContrller : public RoleController {
public:
    PlayerContrller();
    void Awake() override;
};

}  // namespace Tamblewick
