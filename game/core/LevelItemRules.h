#pragma once
#include <string>
#include <vector>

#include "game/core/GameEnums.h"

namespace Tamblewick {

// Which levels offer a key or a special item (speed-up, invisibility, walk-through-walls or teleport).
// Level construction asks with the data manager's patterns (KeyLevelOrder, SpecialItemOrder), the level's
// Order and the items already found at the current level index (profile CurLevetItem). Only levels with
// Order >= 0 follow the patterns; the award level (Order -1) is not asked.
//
// A pattern is a string of decimal digits, one per level; the digit for a level is the character at
// Order modulo the length, '1' means yes and anything else no, so it repeats with its own length.
class LevelItemRules {
public:
    // The pattern's answer for the level; false for an empty pattern or a negative Order.
    static bool PatternSaysYes(const std::string& pattern, int order);
    // One key when the key pattern says yes and no Key is among the found items.
    static bool OffersKey(const std::string& keyLevelOrder, int order, const std::vector<int>& foundItems);
    // The candidates of a special-item level in their fixed order: Accelerate, Invisible and Through unless
    // found, then Teleport always.
    static std::vector<ItemType> SpecialItemCandidates(const std::vector<int>& foundItems);
    // The one special kind the level offers (uniform among the candidates), or None when the pattern says
    // no; the other three kinds are then not offered.
    static ItemType ChooseSpecialItem(const std::string& specialItemOrder, int order,
                                      const std::vector<int>& foundItems);
};

}  // namespace Tamblewick
