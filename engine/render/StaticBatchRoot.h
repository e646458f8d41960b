#pragma once
#include "engine/core/Component.h"

namespace engine {

// Marks every renderer below this object as static geometry (batched per material; never moves).
class StaticBatchRoot : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
