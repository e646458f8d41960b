/*
 * Combines a repeating digit pattern with the items already found to decide what a level offers.
 * Both the key check and the special-item choice ask the pattern first, so a "no" ends them before
 * the random draw. No state is kept between calls.
 */
#include "game/core/LevelItemRules.h"

#include <algorithm>

#include "engine/core/Random.h"

namespace Tamblewick {

namespace {
bool Found(const std::vector<int>& foundItems, ItemType type) {
    return std::find(foundItems.begin(), foundItems.end(), static_cast<int>(type)) != foundItems.end();
}
}  // namespace

bool LevelItemRules::PatternSaysYes(const std::string& pattern, int order) {
    // Both guards protect the next line: an empty pattern would divide by zero, and a negative
    // order would turn into a huge unsigned index.
    if (pattern.empty() || order < 0) return false;
    // With pattern "010", order 4 gives 4 % 3 = 1, the character '1', so yes.
    return pattern[static_cast<size_t>(order) % pattern.size()] == '1';
}

bool LevelItemRules::OffersKey(const std::string& keyLevelOrder, int order, const std::vector<int>& foundItems) {
    return PatternSaysYes(keyLevelOrder, order) && !Found(foundItems, ItemType::Key);
}

std::vector<ItemType> LevelItemRules::SpecialItemCandidates(const std::vector<int>& foundItems) {
    std::vector<ItemType> candidates;
    for (ItemType type : {ItemType::Accelerate, ItemType::Invisible, ItemType::Through})
        if (!Found(foundItems, type)) candidates.push_back(type);
    // Added without a check, so the list is never empty and the draw in ChooseSpecialItem has an
    // entry to pick.
    candidates.push_back(ItemType::Teleport);
    return candidates;
}

ItemType LevelItemRules::ChooseSpecialItem(const std::string& specialItemOrder, int order,
                                           const std::vector<int>& foundItems) {
    if (!PatternSaysYes(specialItemOrder, order)) return ItemType::None;
    const std::vector<ItemType> candidates = SpecialItemCandidates(foundItems);
    return candidates[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))];
}

}  // namespace Tamblewick
