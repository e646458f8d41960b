/*
 * Answers questions about a read map: where a cell lies in the text file, how high its ground is
 * and which cells form a door. Fail and Warn both place their message through Where, but Fail
 * overwrites the single error while Warn appends. GroundHeight reads slopes and slopeOf on slope
 * cells, so these must be filled before it is called there; DoorRuns needs only the grid.
 */
#include "tools/level-import/LevelMap.h"

#include "tools/level-import/LevelMapLegend.h"

namespace Tamblewick {

using namespace MapLegend;

bool LevelMap::Fail(int row, int col, const std::string& message) {
    error = Where(row, col) + ": " + message;
    return false;
}

void LevelMap::Warn(int row, int col, const std::string& message) {
    warnings.push_back(Where(row, col) + ": warning: " + message);
}

std::string LevelMap::Where(int row, int col) const {
    // row < 0: a header line, given as -(line index + 1).
    int line = row < 0 ? -row : gridLine + row + 1;
    return file + ":" + std::to_string(line) + ":" + std::to_string(col + 1);
}

double LevelMap::GroundHeight(int row, int col) const {
    char ch = At(row, col);
    if (ch == '^') return platformHeight;
    if (!IsSlope(ch)) return 0.0;
    const Rect& s = slopes[slopeOf[row * cols + col]];
    // t is the share of the rise at the cell's centre, counted from the low end: a '>' slope of 4
    // columns gives 0.125, 0.375, 0.625 and 0.875.
    double t = 0;
    switch (ch) {
        case '>': t = (col - s.col + 0.5) / s.cols; break;
        case '<': t = (s.col + s.cols - col - 0.5) / s.cols; break;
        case 'n': t = (s.row + s.rows - row - 0.5) / s.rows; break;
        case 'v': t = (row - s.row + 0.5) / s.rows; break;
    }
    return t * platformHeight;
}

std::vector<LevelMap::DoorRun> LevelMap::DoorRuns() const {
    std::vector<DoorRun> runs;
    for (char kind : {'-', '|'}) {
        const bool alongX = kind == '-';
        const int outer = alongX ? rows : cols, inner = alongX ? cols : rows;
        for (int s = 0; s < outer; ++s)
            for (int p = 0; p < inner;) {
                DoorRun run{kind, alongX, s, p, p};
                if (AlongDoor(run, p) != kind) {
                    ++p;
                    continue;
                }
                while (run.end < inner && AlongDoor(run, run.end) == kind) ++run.end;
                runs.push_back(run);
                p = run.end;
            }
    }
    return runs;
}

}  // namespace Tamblewick
