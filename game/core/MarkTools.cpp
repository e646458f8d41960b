/*
 * Draws random values without repetition and clears the objects below a node. The count-based draw
 * builds the list 0..count1-1 and hands it to the list-based one, which uses it up. RemoveChild
 * gathers its targets completely before destroying the first one.
 */
#include "game/core/MarkTools.h"

#include <algorithm>
#include <numeric>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace Tamblewick {

std::vector<int> MarkTools::RandomCountNumber(int count1, int count2) {
    if (count2 <= 0) return {};
    // A negative count1 counts as 0, since casting it to size_t would ask for an enormous list.
    std::vector<int> ary(static_cast<size_t>(std::max(count1, 0)));
    std::iota(ary.begin(), ary.end(), 0);
    return RandomCountNumber(ary, count2);
}

std::vector<int> MarkTools::RandomCountNumber(std::vector<int>& ary, int count) {
    // Capped at the list size so each round below still has an element to draw.
    const int n = std::max(0, std::min(count, static_cast<int>(ary.size())));
    std::vector<int> result(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const int index = engine::Random::Range(0, static_cast<int>(ary.size()));
        result[static_cast<size_t>(i)] = ary[static_cast<size_t>(index)];
        // Removing the drawn element prevents repeats and shrinks the next range: from {5, 7, 9},
        // index 1 yields 7 and leaves {5, 9} for the next draw.
        ary.erase(ary.begin() + index);
    }
    return result;
}

void MarkTools::RemoveChild(engine::Transform* node, bool isImmediate) {
    if (!node) return;
    std::vector<engine::Transform*> found;
    node->gameObject()->GetComponentsInChildren<engine::Transform>(found);
    // Weak handles: destroying a parent at once takes its children with it.
    std::vector<engine::Ref<engine::GameObject>> targets;
    targets.reserve(found.size());
    // The search also returns the node's own Transform, which must be skipped for the node to
    // survive.
    for (engine::Transform* t : found)
        if (t != node) targets.emplace_back(t->gameObject());
    for (auto& target : targets) {
        engine::GameObject* go = target.get();
        if (!go) continue;
        if (isImmediate) engine::DestroyImmediate(go);
        else engine::Destroy(go);
    }
}

}  // namespace Tamblewick
