#pragma once
#include <vector>

namespace engine {
class Transform;
}

namespace Tamblewick {

// Small helpers shared by many screens and the level construction.
class MarkTools {
public:
    // count2 distinct values of 0..count1-1 in the order drawn; all count1 values (shuffled) when count2
    // exceeds count1, none when count2 is 0 or less.
    static std::vector<int> RandomCountNumber(int count1, int count2);
    // min(count, ary.size()) values of ary without repetition, in the order drawn. Every drawn value is
    // removed from ary: the caller's list is consumed.
    static std::vector<int> RandomCountNumber(std::vector<int>& ary, int count);
    // Destroys every active descendant of node (node itself stays): at once when isImmediate, else at the
    // end of the frame. Inactive descendants (and everything under them) are not found and stay.
    static void RemoveChild(engine::Transform* node, bool isImmediate);
};

}  // namespace Tamblewick
