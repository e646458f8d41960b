/*
 * Covers the cells of one kind in a level grid with rectangles that do not overlap, in two ways.
 * GreedyRects grows a block from each free cell it meets, while StackedRuns cuts the grid into
 * straight runs and joins equal runs on neighbouring lines. Both mark used cells in a per-cell
 * mask. StackedRuns gets its mask from the caller, so WallRects can pass one mask through two
 * passes and the second sees only what the first left.
 */
#include "tools/level-import/CellMerger.h"

#include <map>

namespace Tamblewick {

std::vector<LevelMap::Rect> CellMerger::GreedyRects(char kind) const {
    // kind 0: every cell with floor (anything but ' ').
    auto match = [&](int r, int c) { return kind == 0 ? map_.grid[r][c] != ' ' : map_.grid[r][c] == kind; };
    std::vector<bool> taken(static_cast<size_t>(map_.rows) * map_.cols, false);
    std::vector<LevelMap::Rect> out;
    for (int r = 0; r < map_.rows; ++r)
        for (int c = 0; c < map_.cols; ++c) {
            if (taken[r * map_.cols + c] || !match(r, c)) continue;
            // Width is settled before height and never shrinks to gain rows: "##" above "# " gives
            // a 2x1 rectangle and then a 1x1, not a column of two.
            int w = 1;
            while (c + w < map_.cols && !taken[r * map_.cols + c + w] && match(r, c + w)) ++w;
            int h = 1;
            for (; r + h < map_.rows; ++h) {
                bool full = true;
                for (int i = 0; i < w && full; ++i) full = !taken[(r + h) * map_.cols + c + i] && match(r + h, c + i);
                if (!full) break;
            }
            for (int y = r; y < r + h; ++y)
                for (int x = c; x < c + w; ++x) taken[y * map_.cols + x] = true;
            out.push_back({c, r, w, h});
        }
    return out;
}

std::vector<LevelMap::Rect> CellMerger::StackedRuns(char kind, bool alongX, int minRun,
                                                    std::vector<bool>& taken) const {
    const int outer = alongX ? map_.rows : map_.cols, inner = alongX ? map_.cols : map_.rows;
    auto index = [&](int s, int p) { return alongX ? s * map_.cols + p : p * map_.cols + s; };
    auto match = [&](int s, int p) {
        int i = index(s, p);
        return !taken[i] && map_.grid[i / map_.cols][i % map_.cols] == kind;
    };
    std::vector<LevelMap::Rect> out;
    std::map<std::pair<int, int>, size_t> open;  // (start, length) of runs in the previous line -> rect
    for (int s = 0; s < outer; ++s) {
        std::map<std::pair<int, int>, size_t> next;
        for (int p = 0; p < inner;) {
            if (!match(s, p)) {
                ++p;
                continue;
            }
            int q = p;
            while (q < inner && match(s, q)) ++q;
            // Runs that are too short stay unmarked, which leaves them to a later pass with the
            // same mask.
            if (q - p >= minRun) {
                for (int i = p; i < q; ++i) taken[index(s, i)] = true;
                auto key = std::make_pair(p, q - p);
                auto it = open.find(key);
                // Start and length must both match: a run of 3 from cell 2 below a run of 4 from
                // cell 2 opens a new rectangle.
                if (it != open.end()) {
                    LevelMap::Rect& rect = out[it->second];
                    (alongX ? rect.rows : rect.cols) += 1;
                    next[key] = it->second;
                } else {
                    out.push_back(alongX ? LevelMap::Rect{p, s, q - p, 1} : LevelMap::Rect{s, p, 1, q - p});
                    next[key] = out.size() - 1;
                }
            }
            p = q;
        }
        // Runs without a match on this line drop out here, so a rectangle cannot bridge a gap.
        open = std::move(next);
    }
    return out;
}

std::vector<LevelMap::Rect> CellMerger::WallRects(char kind) const {
    // Long runs along x first, then the cells left over (lone in their row) as runs along z.
    std::vector<bool> taken(static_cast<size_t>(map_.rows) * map_.cols, false);
    std::vector<LevelMap::Rect> out = StackedRuns(kind, true, 2, taken);
    std::vector<LevelMap::Rect> rest = StackedRuns(kind, false, 1, taken);
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
}

}  // namespace Tamblewick
