#pragma once

namespace Tamblewick {

// Which level record an index of the player's progress plays.
class LevelChoice {
public:
    // Index into a table of recordCount records for level index levelIndex (0 on the first level). The
    // first pass plays the table in order. After it, ordinary levels cycle through the whole table, and boss
    // levels take turns among the records the first pass plays as boss levels (indexes k with k + 1 a
    // multiple of bossEvery), so a boss only ever lands on a map made for one. Without such records boss
    // levels cycle like ordinary ones. -1 for an empty table.
    static int RecordIndex(int levelIndex, int recordCount, int bossEvery, bool bossLevel);
};

}  // namespace Tamblewick
