#pragma once
#include "tools/level-import/LevelMap.h"

namespace Tamblewick {

// Checks a read map: Check() refuses what cannot become a level (open outer wall, narrow or loose doors,
// steep or dangling slopes, crowded or missing characters, unpaired teleports) and records the slopes;
// CheckPlay() warns about what builds but plays badly and counts the walkable and reachable cells.
class LevelMapChecker {
public:
    explicit LevelMapChecker(LevelMap& map) : map_(map) {}
    bool Check();
    void CheckPlay();

private:
    bool CheckOuterWall();
    bool CheckDoors();
    bool CheckSlopes();
    bool CheckPeople();
    bool CheckTeleports();

    LevelMap& map_;
};

}  // namespace Tamblewick
