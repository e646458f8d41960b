#include "game/flow/LevelChoice.h"

#include <gtest/gtest.h>

namespace Tamblewick {
namespace {

TEST(LevelChoice, FirstPassInOrderThenBossesOnlyOnTheFirstPassBossRecords) {
    // 24 records, a boss every 5th level: the first pass's boss levels play records 4, 9, 14 and 19.
    // Index 24 is the 5th boss level (24 + 1 = 25): four earlier bosses, so the turn is back at record 4.
    struct Case {
        int index;
        bool boss;
        int record;
    } cases[] = {{0, false, 0}, {4, true, 4}, {23, false, 23}, {24, false, 0}, {25, false, 1}, {24, true, 4}};
    for (const Case& c : cases) EXPECT_EQ(LevelChoice::RecordIndex(c.index, 24, 5, c.boss), c.record) << c.index;
    for (int index = 24; index < 300; ++index) {
        if ((index + 1) % 5 != 0) continue;
        const int r = LevelChoice::RecordIndex(index, 24, 5, true);
        EXPECT_EQ((r + 1) % 5, 0) << index << " plays record " << r;
    }
    // The boss records take turns: 29 → 9, 34 → 14, 39 → 19, 44 → 4.
    EXPECT_EQ(LevelChoice::RecordIndex(29, 24, 5, true), 9);
    EXPECT_EQ(LevelChoice::RecordIndex(39, 24, 5, true), 19);
    EXPECT_EQ(LevelChoice::RecordIndex(44, 24, 5, true), 4);
}

TEST(LevelChoice, WithoutBossRecordsBossLevelsCycleLikeOthers) {
    EXPECT_EQ(LevelChoice::RecordIndex(12, 3, 5, true), 0);  // 3 records, no 5th one
    EXPECT_EQ(LevelChoice::RecordIndex(13, 3, 0, true), 1);  // no boss levels at all
    EXPECT_EQ(LevelChoice::RecordIndex(5, 0, 5, false), -1);
}

}  // namespace
}  // namespace Tamblewick
