#pragma once
#include "engine/core/Component.h"

namespace Tamblewick {

// On a button inside a panel: a click hides the nearest panel above it.
class PanelCloseButton : public engine::Component {
public:
    void Awake() override;
};

}  // namespace Tamblewick
