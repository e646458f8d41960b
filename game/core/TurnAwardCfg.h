#pragma once

namespace Tamblewick {

// One slot of the prize wheel ("Tamblewick/Config/turnaward"); slots are laid out 36 degrees apart.
struct TurnAwardCfg {
    int Id = 0;
    int Type = 0;  // 0 a good skin not owned, 1 multiply the reward's gold by Value, 2 Value gold
    int Value = 0;
    int FontSize = 0;  // multiplier label size of a type-1 slot
    int Weight = 0;    // relative chance when the wheel is spun
};

}  // namespace Tamblewick
