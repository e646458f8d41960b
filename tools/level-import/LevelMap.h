#pragma once
#include <string>
#include <vector>

namespace Tamblewick {

// One text level map as read: its header values, its grid, and what the checks learnt about it (slopes,
// walkable cells). It also carries the file's diagnostics: the first error and every warning, each
// "FILE:LINE:COLUMN: ...", LINE counted in the file (headers included), COLUMN 1-based.
struct LevelMap {
    // Cell rectangle: columns col..col+cols-1, rows row..row+rows-1 (row 0 is the far side, +z).
    struct Rect {
        int col = 0, row = 0, cols = 1, rows = 1;
    };
    // One door: a run of '-' along x or '|' along z, cells begin..end-1 of grid line `line`.
    struct DoorRun {
        char kind;
        bool alongX;
        int line, begin, end;
        Rect cells() const { return alongX ? Rect{begin, line, end - begin, 1} : Rect{line, begin, 1, end - begin}; }
    };

    std::string file;
    std::string error;
    std::vector<std::string> warnings;

    std::string name;
    std::string idea;
    bool award = false;            // the award level: gold only
    double cell = 1.0;             // [wu] edge of a cell, 0.25..2
    double wallHeight = 3.0;       // [wu] '#'
    double lowWallHeight = 1.5;    // [wu] '=', below the seekers' upper sight ray (2.1)
    double outerWallHeight = 3.0;  // [wu] 'O'
    double platformHeight = 1.0;   // [wu] top of '^'
    int gridLine = 0;              // 0-based file line of grid row 0
    int rows = 0, cols = 0;
    std::vector<std::string> grid;

    std::vector<Rect> slopes;  // merged slope rectangles, with their direction in slopeKinds
    std::vector<char> slopeKinds;
    std::vector<int> slopeOf;  // per cell: index into slopes, -1 elsewhere
    int reachable = 0;         // walkable cells the player's start reaches
    int walkable = 0;

    bool Fail(int row, int col, const std::string& message);  // row < 0: header line -(index + 1); always false
    void Warn(int row, int col, const std::string& message);
    std::string Where(int row, int col) const;

    char At(int row, int col) const { return IsInGrid(row, col) ? grid[row][col] : ' '; }
    bool IsInGrid(int row, int col) const { return row >= 0 && col >= 0 && row < rows && col < cols; }
    // World (root-local) centre of a cell rectangle, x and z.
    double X(double col) const { return col * cell - cols * cell / 2.0; }
    double Z(double row) const { return rows * cell / 2.0 - row * cell; }
    // Ground height at a cell centre [wu]; slopes interpolate along their rise.
    double GroundHeight(int row, int col) const;

    std::vector<DoorRun> DoorRuns() const;
    // The cell at position q along the run's line (outside the grid reads as nothing).
    char AlongDoor(const DoorRun& run, int q) const { return run.alongX ? At(run.line, q) : At(q, run.line); }
};

}  // namespace Tamblewick
