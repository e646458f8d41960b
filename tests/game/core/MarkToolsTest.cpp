/*
 * Checks the drawing of distinct random numbers and the removal of a node's children. The draws
 * are random, so the tests assert what holds for every outcome, such as size and range, or collect
 * many draws and compare the set. One form of RandomCountNumber draws indices below a count, the
 * other takes elements out of the caller's list. The removal test watches objects through
 * references that turn false once their object is destroyed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/core/Transform.h"
#include "game/core/CoreFixture.h"
#include "game/core/MarkTools.h"

namespace Tamblewick::test {
namespace {

class MarkToolsTest : public CoreFixture {};

struct CountCase {
    int count1, count2;
    // The second count limited to the range from 0 to the first: (3, 5) gives 3 and (6, -2) gives
    // 0.
    size_t expectedSize;
};

TEST_F(MarkToolsTest, RandomCountNumberDrawsDistinctIndices) {
    for (const CountCase& c : {CountCase{5, 0, 0}, CountCase{3, 5, 3}, CountCase{10, 4, 4}, CountCase{1, 1, 1},
                               CountCase{0, 3, 0}, CountCase{6, -2, 0}}) {
        SCOPED_TRACE("RandomCountNumber(" + std::to_string(c.count1) + ", " + std::to_string(c.count2) + ")");
        const std::vector<int> drawn = MarkTools::RandomCountNumber(c.count1, c.count2);
        EXPECT_EQ(drawn.size(), c.expectedSize);
        // A set drops repeats, so equal sizes mean that the values are distinct.
        EXPECT_EQ(std::set<int>(drawn.begin(), drawn.end()).size(), drawn.size()) << "a value repeats";
        for (int v : drawn) {
            EXPECT_GE(v, 0);
            EXPECT_LT(v, c.count1);
        }
    }
}

TEST_F(MarkToolsTest, EveryValueCanComeFirst) {
    std::set<int> firsts;
    // If the five values are equally likely, a given one is missing from 300 draws with a chance
    // of 0.8^300, about 10^-29.
    for (int i = 0; i < 300; ++i) firsts.insert(MarkTools::RandomCountNumber(5, 1).at(0));
    EXPECT_EQ(firsts, (std::set<int>{0, 1, 2, 3, 4}));
}

TEST_F(MarkToolsTest, DrawingFromAListConsumesIt) {
    std::vector<int> ary{7, 8, 9, 10};
    const std::vector<int> drawn = MarkTools::RandomCountNumber(ary, 3);
    ASSERT_EQ(drawn.size(), 3u);
    ASSERT_EQ(ary.size(), 1u);
    std::set<int> all(drawn.begin(), drawn.end());
    // Drawn values and the one left over must make up the original four, so nothing is lost or
    // invented.
    all.insert(ary[0]);
    EXPECT_EQ(all, (std::set<int>{7, 8, 9, 10}));

    std::vector<int> small{4, 5};
    EXPECT_EQ(MarkTools::RandomCountNumber(small, 9).size(), 2u);
    EXPECT_TRUE(small.empty());
}

TEST_F(MarkToolsTest, RemoveChildTakesActiveDescendantsOnlyAndWaitsForTheFrameEnd) {
    auto* node = engine::GameObject::Create("Node");
    // Returns a Ref because the test asks about the object after it may have been destroyed, when
    // a raw pointer would dangle.
    auto make = [](const char* name, engine::GameObject* parent) {
        auto* go = engine::GameObject::Create(name);
        go->transform()->SetParent(parent->transform());
        return engine::Ref<engine::GameObject>(go);
    };
    auto active = make("Active", node);
    auto grandChild = make("GrandChild", active.get());
    auto inactive = make("Inactive", node);
    auto underInactive = make("UnderInactive", inactive.get());
    // Switched off after its child was attached, so UnderInactive is inactive only through its
    // parent and has to survive all the same.
    inactive->SetActive(false);

    MarkTools::RemoveChild(node->transform(), false);
    EXPECT_TRUE(active) << "destruction waits for the end of the frame";
    StepFrames(1);
    EXPECT_FALSE(active);
    EXPECT_FALSE(grandChild);
    EXPECT_TRUE(inactive);
    EXPECT_TRUE(underInactive);
    // Counts direct children, so only Inactive remains; UnderInactive hangs one level deeper.
    EXPECT_EQ(node->transform()->childCount(), 1);

    auto again = make("Again", node);
    MarkTools::RemoveChild(node->transform(), true);
    EXPECT_FALSE(again) << "immediate removal";
    EXPECT_TRUE(inactive);
}

}  // namespace
}  // namespace Tamblewick::test
