#pragma once

namespace Tamblewick {

// Identifiers of the character animation parameters, resolved once at start-up (game manager) from their
// names; every later access uses the stored numbers, never the names.
class AnimParam {
public:
    // Parameter "State": the character's AnimState number.
    static int State;
    // Parameter "SwimState": 1 while swimming, else 0.
    static int SwimState;

    static void Init();
};

}  // namespace Tamblewick
