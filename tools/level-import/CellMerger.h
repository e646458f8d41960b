#pragma once
#include <vector>

#include "tools/level-import/LevelMap.h"

namespace Tamblewick {

// Merges runs of like cells into rectangles, so a level has a few large boxes instead of one per cell.
class CellMerger {
public:
    explicit CellMerger(const LevelMap& map) : map_(map) {}

    // Maximal rectangles of cells matching `kind` (0: every cell with floor): greedy (extend right, then down).
    std::vector<LevelMap::Rect> GreedyRects(char kind) const;
    // Runs along x (alongX) or z of at least minRun cells, stacked with runs of the
    // same extent in the next rows (columns); taken cells are marked in `taken`.
    std::vector<LevelMap::Rect> StackedRuns(char kind, bool alongX, int minRun, std::vector<bool>& taken) const;
    std::vector<LevelMap::Rect> WallRects(char kind) const;

private:
    const LevelMap& map_;
};

}  // namespace Tamblewick
