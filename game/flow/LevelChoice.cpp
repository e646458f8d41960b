#include "game/flow/LevelChoice.h"

namespace Tamblewick {

int LevelChoice::RecordIndex(int levelIndex, int recordCount, int bossEvery, bool bossLevel) {
    if (recordCount <= 0) return -1;
    if (levelIndex < 0) levelIndex = 0;
    if (levelIndex < recordCount) return levelIndex;
    const int bossRecords = bossEvery > 0 ? recordCount / bossEvery : 0;
    if (!bossLevel || bossRecords == 0) return levelIndex % recordCount;
    // Boss levels so far, this one excluded, pick the next boss record in turn.
    const int earlierBosses = static_cast<int>((static_cast<long long>(levelIndex) + 1) / bossEvery - 1);
    return (earlierBosses % bossRecords + 1) * bossEvery - 1;
}

}  // namespace Tamblewick
