#pragma once
#include "engine/core/EngineSystem.h"
#include "engine/core/SystemField.h"

namespace Tamblewick {

// Identifiers of the character animation parameters, resolved once at start-up (game manager) from their
// names; every later access uses the stored numbers, never the names.
class AnimParam {
public:
    struct Ids : engine::EngineSystem {
        int State = 0;
        int SwimState = 0;
    };
    // Parameter "State": the character's AnimState number.
    static inline engine::SystemField<&Ids::State> State;
    // Parameter "SwimState": 1 while swimming, else 0.
    static inline engine::SystemField<&Ids::SwimState> SwimState;

    static void Init();
};

}  // namespace Tamblewick
