#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace Tamblewick {

// Turns one text level map (format: assets/Tamblewick/LevelMaps/FORMAT.md) into
// the JSON level template the level construction expects: the root with its
// LevelController and the named groups (characters, doors, items, walls,
// floors, scan points, path-finding graph).
//
// Never throws. A map that cannot become a level leaves one line in Error():
// "FILE:LINE:COLUMN: problem", LINE counted in the file (headers included),
// COLUMN 1-based. Things that build but will play badly (counts outside the
// level guide's ranges, places that cannot be walked to, teleport ends close
// together) are warnings of the same form.
class LevelMapImporter {
public:
    using Json = nlohmann::ordered_json;

    bool Load(std::string_view text, const std::string& file);
    bool LoadFile(const std::filesystem::path& path);

    const std::string& Error() const { return error_; }
    const std::vector<std::string>& Warnings() const { return warnings_; }
    const std::string& Name() const { return name_; }
    // The template; valid after a successful Load.
    const Json& Template() const { return template_; }
    // Children of a root group of the template; 0 for a missing group.
    int GroupCount(const std::string& group) const;
    // One line of sizes and counts, for comparing maps side by side.
    std::string ReportLine() const;

    // The template as text: groups spread over lines, one line per leaf object.
    static std::string Format(const Json& node);

private:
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
    std::vector<DoorRun> DoorRuns() const;
    // The cell at position q along the run's line (outside the grid reads as nothing).
    char AlongDoor(const DoorRun& run, int q) const { return run.alongX ? At(run.line, q) : At(q, run.line); }

    bool Fail(int row, int col, const std::string& message);  // row -1: the header, col -1: whole row
    void Warn(int row, int col, const std::string& message);
    std::string Where(int row, int col) const;

    bool ReadHeader(const std::vector<std::string_view>& lines, size_t& first);
    bool ReadGrid(const std::vector<std::string_view>& lines, size_t first);
    bool CheckCharacters();
    bool CheckOuterWall();
    bool CheckDoors();
    bool CheckSlopes();
    bool CheckPeople();
    bool CheckTeleports();
    void CheckPlay();
    void Build();

    char At(int row, int col) const;
    bool IsWall(char c) const;
    bool IsInGrid(int row, int col) const { return row >= 0 && col >= 0 && row < rows_ && col < cols_; }
    // World (root-local) centre of a cell rectangle, x and z.
    double X(double col) const;
    double Z(double row) const;
    // Ground height at a cell centre [wu]; slopes interpolate along their rise.
    double GroundHeight(int row, int col) const;

    // Maximal rectangles of cells matching `kind`: greedy (extend right, then down).
    std::vector<Rect> GreedyRects(char kind) const;
    // Runs along x (alongX) or z of at least minRun cells, stacked with runs of the
    // same extent in the next rows (columns); taken cells are marked in `taken`.
    std::vector<Rect> StackedRuns(char kind, bool alongX, int minRun, std::vector<bool>& taken) const;
    std::vector<Rect> WallRects(char kind) const;

    std::string file_;
    std::string error_;
    std::vector<std::string> warnings_;
    std::string name_;
    std::string idea_;
    bool award_ = false;            // the award level: gold only
    double cell_ = 1.0;             // [wu] edge of a cell, 0.25..2
    double wallHeight_ = 3.0;       // [wu] '#'
    double lowWallHeight_ = 1.5;    // [wu] '=', below the seekers' upper sight ray (2.1)
    double outerWallHeight_ = 3.0;  // [wu] 'O'
    double platformHeight_ = 1.0;   // [wu] top of '^'
    int gridLine_ = 0;              // 0-based file line of grid row 0
    int rows_ = 0, cols_ = 0;
    std::vector<std::string> grid_;
    std::vector<Rect> slopes_;      // merged slope rectangles, with their direction in slopeKinds_
    std::vector<char> slopeKinds_;
    std::vector<int> slopeOf_;      // per cell: index into slopes_, -1 elsewhere
    int reachable_ = 0;             // walkable cells the player's start reaches
    int walkable_ = 0;
    Json template_;
};

}  // namespace Tamblewick
