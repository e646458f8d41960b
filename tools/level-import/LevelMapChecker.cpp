/*
 * Decides whether a read map can become a level, then measures how it plays. Check runs its tests
 * in a fixed order and stops at the first failure, which becomes the map's one error. CheckSlopes
 * also records the slope rectangles that CheckPlay later needs through GroundHeight, so CheckPlay
 * belongs after a successful Check. CheckPlay refuses nothing: it adds warnings and raises the
 * walkable and reachable counts, which it does not reset first.
 */
#include "tools/level-import/LevelMapChecker.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>

#include "tools/level-import/CellMerger.h"
#include "tools/level-import/LevelMapLegend.h"

namespace Tamblewick {

using namespace MapLegend;

bool LevelMapChecker::Check() {
    return CheckOuterWall() && CheckDoors() && CheckSlopes() && CheckPeople() && CheckTeleports();
}

bool LevelMapChecker::CheckOuterWall() {
    // Flood from beyond the border through everything but 'O': whatever it reaches is outside.
    std::vector<bool> outside(static_cast<size_t>(map_.rows) * map_.cols, false);
    std::deque<std::pair<int, int>> queue;
    int leakRow = -1, leakCol = -1;  // first cell of the level the flood reaches: where the wall is open
    // Cells are marked when queued, not when taken out, so each enters the queue at most once.
    auto push = [&](int r, int c) {
        if (!map_.IsInGrid(r, c) || outside[r * map_.cols + c] || map_.grid[r][c] == 'O') return;
        outside[r * map_.cols + c] = true;
        if (map_.grid[r][c] != ' ' && leakRow < 0) leakRow = r, leakCol = c;
        queue.emplace_back(r, c);
    };
    // Seeding every border cell lets the flood enter from all sides; corner cells are offered
    // twice, but the mark drops the second.
    for (int c = 0; c < map_.cols; ++c) push(0, c), push(map_.rows - 1, c);
    for (int r = 0; r < map_.rows; ++r) push(r, 0), push(r, map_.cols - 1);
    while (!queue.empty()) {
        auto [r, c] = queue.front();
        queue.pop_front();
        // The flood moves in four directions only, so 'O' cells that touch just at their corners
        // still close the map.
        push(r + 1, c), push(r - 1, c), push(r, c + 1), push(r, c - 1);
    }
    if (leakRow >= 0)
        return map_.Fail(
            leakRow, leakCol,
            Shown(map_.grid[leakRow][leakCol]) + " lies outside the outer wall: 'O' cells must close the map");
    // What is neither flooded nor 'O' is inside. Only the first hole in reading order is kept, so
    // several holes give one warning.
    bool inside = false;
    int holeRow = -1, holeCol = -1;
    for (int r = 0; r < map_.rows; ++r)
        for (int c = 0; c < map_.cols; ++c) {
            char ch = map_.grid[r][c];
            if (!outside[r * map_.cols + c] && ch != 'O') {
                inside = true;
                if (ch == ' ' && holeRow < 0) holeRow = r, holeCol = c;
            }
        }
    if (!inside) return map_.Fail(0, 0, "nothing inside the outer wall");
    if (holeRow >= 0) map_.Warn(holeRow, holeCol, "' ' inside the outer wall is a hole without floor");
    return true;
}

bool LevelMapChecker::CheckDoors() {
    for (const LevelMap::DoorRun& run : map_.DoorRuns()) {
        const LevelMap::Rect cells = run.cells();
        const double width = (run.end - run.begin) * map_.cell;
        // The small tolerance keeps a doorway of exactly the least width from failing through
        // rounding in the product.
        if (width < kMinDoorway - 1e-9) {
            char buf[96];
            std::snprintf(buf, sizeof buf, "door %s is %g wu wide; doorways need at least %g", Shown(run.kind).c_str(),
                          width, kMinDoorway);
            return map_.Fail(cells.row, cells.col, buf);
        }
        // These are the two cells just beyond the run, since end is one past its last cell. Either
        // may lie off the grid, where AlongDoor gives ' '.
        if (!IsWall(map_.AlongDoor(run, run.begin - 1)) || !IsWall(map_.AlongDoor(run, run.end)))
            return map_.Fail(cells.row, cells.col,
                             "door " + Shown(run.kind) + " needs a wall at both ends of its doorway" +
                                 (run.alongX ? " (left and right)" : " (above and below)"));
    }
    return true;
}

bool LevelMapChecker::CheckSlopes() {
    // -1 stands for "no slope"; the loop below overwrites it for each accepted rectangle.
    map_.slopeOf.assign(static_cast<size_t>(map_.rows) * map_.cols, -1);
    std::vector<bool> taken(static_cast<size_t>(map_.rows) * map_.cols, false);
    for (char kind : {'>', '<', 'n', 'v'}) {
        const bool alongX = kind == '>' || kind == '<';
        // Runs follow the direction of the rise, and a least length of 1 lets no slope cell go
        // unassigned. Neighbouring runs of unequal length become separate slopes, each checked on
        // its own.
        for (const LevelMap::Rect& rect : CellMerger(map_).StackedRuns(kind, alongX, 1, taken)) {
            const int along = alongX ? rect.cols : rect.rows;
            // Every slope rises the full platformHeight, whatever its length: a height of 1 over 4
            // cells of 0.5 wu is a gradient of 0.5.
            if (map_.platformHeight / (along * map_.cell) > kMaxSlopeGradient + 1e-9) {
                char buf[128];
                std::snprintf(buf, sizeof buf, "slope %s rises %g over %g wu; it needs at least %g wu of run",
                              Shown(kind).c_str(), map_.platformHeight, along * map_.cell,
                              map_.platformHeight / kMaxSlopeGradient);
                return map_.Fail(rect.row, rect.col, buf);
            }
            // The cells just past the high end must all be platform.
            for (int i = 0; i < (alongX ? rect.rows : rect.cols); ++i) {
                // For a '>' rectangle at column 3 with 2 columns this looks at column 5, once per
                // row. A slope that rises towards the map's edge fails, because At gives ' '
                // outside the grid.
                int r = 0, c = 0;
                if (kind == '>') r = rect.row + i, c = rect.col + rect.cols;
                if (kind == '<') r = rect.row + i, c = rect.col - 1;
                if (kind == 'n') r = rect.row - 1, c = rect.col + i;
                if (kind == 'v') r = rect.row + rect.rows, c = rect.col + i;
                if (map_.At(r, c) != '^')
                    return map_.Fail(
                        rect.row, rect.col,
                        "slope " + Shown(kind) + " must rise to a platform '^' (the arrow points up the slope)");
            }
            for (int r = rect.row; r < rect.row + rect.rows; ++r)
                for (int c = rect.col; c < rect.col + rect.cols; ++c)
                    map_.slopeOf[r * map_.cols + c] = static_cast<int>(map_.slopes.size());
            // slopeOf was given the size before this push, which is the index the rectangle now
            // gets. slopeKinds must grow in the same step to stay parallel.
            map_.slopes.push_back(rect);
            map_.slopeKinds.push_back(kind);
        }
    }
    return true;
}

// The clearance is 1 wu rounded up to whole cells: 1 cell at a cell size of 1.0, 2 at 0.5 and 4 at
// 0.25. The subtracted 1e-9 stops rounding noise from adding another cell.
bool LevelMapChecker::CheckPeople() {
    // Clearance: the capsule (radius 0.8) must not start inside anything, and hiders need a step to turn.
    const int reach = static_cast<int>(std::ceil(1.0 / map_.cell - 1e-9));
    int counts[3] = {0, 0, 0};
    for (int r = 0; r < map_.rows; ++r)
        for (int c = 0; c < map_.cols; ++c) {
            char ch = map_.grid[r][c];
            if (!IsCharacter(ch)) continue;
            // Slot 2 takes every character that is neither 'P' nor 'S'; the test after the loop
            // reads it as the number of hiders.
            int k = ch == 'P' ? 0 : ch == 'S' ? 1 : 2;
            if (++counts[k] > 1 && ch == 'P') return map_.Fail(r, c, "a second 'P': the level has one player's start");
            for (int dr = -reach; dr <= reach; ++dr)
                for (int dc = -reach; dc <= reach; ++dc) {
                    // The window is square and includes its corners. Off the grid At gives ' ', so
                    // a character too close to the map's edge is refused as well.
                    char n = map_.At(r + dr, c + dc);
                    if (n == ' ' || IsWall(n) || IsDoor(n) || IsSlope(n) || n == '^')
                        return map_.Fail(r, c,
                                         "character " + Shown(ch) + " needs " + std::to_string(reach) +
                                             " cell(s) of level floor around it, found " + Shown(n));
                }
        }
    // 'P' and 'S' are optional: without them the game picks the player and the seekers at random, so
    // retries start differently.
    if (counts[2] == 0) return map_.Fail(0, 0, "no 'h' (a hider's start) in the map");
    return true;
}

bool LevelMapChecker::CheckTeleports() {
    // The award level skips the key and special-item set-up, so such items there would stay live.
    if (map_.award)
        for (int r = 0; r < map_.rows; ++r)
            for (int c = 0; c < map_.cols; ++c) {
                char ch = map_.grid[r][c];
                if (ch == 'k' || ch == 'A' || ch == 'I' || ch == 'T' || IsTeleport(ch))
                    return map_.Fail(r, c, Shown(ch) + " on the award level: it holds gold, no keys or special items");
            }
    // A third end fails on sight, so after the scan a digit has been seen 0, 1 or 2 times and only
    // 1 is still wrong. Unused digits pass.
    for (char d = '1'; d <= '9'; ++d) {
        int seen = 0, firstRow = 0, firstCol = 0;
        for (int r = 0; r < map_.rows; ++r)
            for (int c = 0; c < map_.cols; ++c) {
                if (map_.grid[r][c] != d) continue;
                if (++seen == 1) firstRow = r, firstCol = c;
                if (seen == 3)
                    return map_.Fail(r, c,
                                     std::string("teleport '") + d + "' appears a third time; a pair has two ends");
            }
        if (seen == 1)
            return map_.Fail(firstRow, firstCol,
                             std::string("teleport '") + d + "' has no partner; a pair has two ends");
    }
    return true;
}

void LevelMapChecker::CheckPlay() {
    // A cell-sized imitation of the path-finder's scan: a node is walkable when it has
    // ground and no wall box comes within the obstacle radius of its centre.
    const size_t n = static_cast<size_t>(map_.rows) * map_.cols;
    std::vector<bool> walk(n, false);
    // A wall d cells away has its near edge at (d - 0.5) * cell, so cells beyond this reach cannot
    // come within the radius. A radius of 0.8 and a cell of 1.0 would give ceil(1.3) = 2.
    const int reach = static_cast<int>(std::ceil(kCharacterRadius / map_.cell + 0.5));
    for (int r = 0; r < map_.rows; ++r)
        for (int c = 0; c < map_.cols; ++c) {
            char ch = map_.grid[r][c];
            if (ch == ' ' || IsWall(ch)) continue;
            bool blocked = false;
            for (int dr = -reach; dr <= reach && !blocked; ++dr)
                for (int dc = -reach; dc <= reach && !blocked; ++dc) {
                    if (!IsWall(map_.At(r + dr, c + dc))) continue;
                    // This is the gap from the node's centre to the near edge of the wall cell,
                    // clamped to 0 when both share a column. With a cell of 1.0, a wall 2 columns
                    // and 1 row away has gaps of 1.5 and 0.5, about 1.58 in all.
                    double dx = std::max(0.0, std::abs(dc) * map_.cell - map_.cell / 2);
                    double dz = std::max(0.0, std::abs(dr) * map_.cell - map_.cell / 2);
                    // The comparison is strict, so a wall exactly one radius away does not block.
                    blocked = std::hypot(dx, dz) < kCharacterRadius;
                }
            walk[r * map_.cols + c] = !blocked;
            map_.walkable += !blocked;
        }
    std::vector<bool> seen(n, false);
    std::deque<int> queue;
    // Walks start at 'P', or at the first character start of a map without one.
    int start = -1;
    for (size_t i = 0; i < n && start < 0; ++i)
        if (map_.grid[i / map_.cols][i % map_.cols] == 'P') start = static_cast<int>(i);
    for (size_t i = 0; i < n && start < 0; ++i)
        if (IsCharacter(map_.grid[i / map_.cols][i % map_.cols])) start = static_cast<int>(i);
    // If the start cell itself is not walkable, the queue stays empty, nothing is reached and
    // every character and item below gets a warning.
    if (start >= 0 && walk[start]) seen[start] = true, queue.push_back(start);
    while (!queue.empty()) {
        int i = queue.front();
        queue.pop_front();
        // Counting here is exact because seen is set before a cell is queued, so no cell is taken
        // out twice.
        ++map_.reachable;
        int r = i / map_.cols, c = i % map_.cols;
        const int dr[4] = {1, -1, 0, 0}, dc[4] = {0, 0, 1, -1};
        for (int d = 0; d < 4; ++d) {
            int r2 = r + dr[d], c2 = c + dc[d];
            if (!map_.IsInGrid(r2, c2)) continue;
            int j = r2 * map_.cols + c2;
            // Heights are compared between cell centres, the same uphill and downhill. With a
            // platform height of 1.0, a 4-cell slope climbs in steps of 0.125, 0.25, 0.25, 0.25
            // and 0.125, while stepping straight from floor to platform is a full 1.0.
            if (seen[j] || !walk[j] || std::abs(map_.GroundHeight(r, c) - map_.GroundHeight(r2, c2)) > kMaxClimb + 1e-9)
                continue;
            seen[j] = true;
            queue.push_back(j);
        }
    }
    // Characters must stand on reached nodes; items only need one next to them (touching is enough).
    for (int r = 0; r < map_.rows; ++r)
        for (int c = 0; c < map_.cols; ++c) {
            char ch = map_.grid[r][c];
            bool item = IsTeleport(ch) || IsItem(ch);
            if (IsCharacter(ch) && !seen[r * map_.cols + c])
                map_.Warn(r, c, Shown(ch) + " stands where the first start cannot walk to");
            if (!item) continue;
            // The search covers the item's own cell and its eight neighbours. IsInGrid must come
            // before the index, since column -1 would otherwise read the end of the row above.
            bool near = false;
            for (int dr = -1; dr <= 1; ++dr)
                for (int dc = -1; dc <= 1; ++dc)
                    if (map_.IsInGrid(r + dr, c + dc) && seen[(r + dr) * map_.cols + c + dc]) near = true;
            if (!near) map_.Warn(r, c, Shown(ch) + " cannot be reached from the first start");
        }
    // Teleport ends.
    for (char d = '1'; d <= '9'; ++d) {
        std::vector<std::pair<int, int>> ends;
        for (int r = 0; r < map_.rows; ++r)
            for (int c = 0; c < map_.cols; ++c)
                if (map_.grid[r][c] == d) ends.emplace_back(r, c);
        // After a successful Check a digit has no ends or two, so this skips the unused ones.
        if (ends.size() != 2) continue;
        // The distance is measured between cell centres, in cells first and then scaled to wu:
        // ends 3 rows and 4 columns apart are 5 cells, or 2.5 wu at a cell size of 0.5.
        double dist = std::hypot(ends[0].first - ends[1].first, ends[0].second - ends[1].second) * map_.cell;
        if (dist < kMinTeleportDistance) {
            char buf[96];
            std::snprintf(buf, sizeof buf, "teleport '%c' ends are only %.1f wu apart", d, dist);
            map_.Warn(ends[1].first, ends[1].second, buf);
        }
    }
}

}  // namespace Tamblewick
