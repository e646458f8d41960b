#include "tools/level-import/LevelMapImporter.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

namespace Tamblewick {

namespace {

constexpr std::string_view kLegend = "#=O. PShgBw~kAIT123456789|-^<>vn*";
constexpr double kPi = 3.14159265358979323846;

// Layers and masks the level construction and the path-finder expect.
constexpr int kLayerDoor = 10;
constexpr int kLayerInWall = 11;
constexpr int kLayerOutWall = 12;
constexpr int kLayerFloor = 17;
constexpr int kObstacleMask = (1 << kLayerInWall) | (1 << kLayerOutWall);  // doors stay out: paths lead through doorways
constexpr int kGroundMask = 1 << kLayerFloor;

constexpr double kFloorThickness = 0.2;  // [wu] floor slabs, top at y = 0
constexpr double kDoorHeight = 2.6;      // [wu]
constexpr double kDoorLift = 0.1;        // [wu] gap under a door so it swings free of the floor
constexpr double kDoorGap = 0.1;         // [wu] door leaf is this much narrower than its doorway
constexpr double kMinDoorway = 3.0;      // [wu] a capsule of radius 0.8 needs 3 to pass
constexpr double kCharacterRadius = 0.8; // [wu] also the graph's obstacle radius (diameter 1.6)
constexpr double kMaxClimb = 0.6;        // [wu] largest step between graph nodes
constexpr double kMaxSlopeGradient = 0.5;// rise per run; steeper breaks the graph's climb limit on small cells
constexpr double kGraphMargin = 2.0;     // [wu] graph border outside the map
constexpr double kMinTeleportDistance = 15.0;  // [wu] pair ends closer than this barely move anyone

const char* kWallMaterial = "Tamblewick/Materials/build/wall/wall_brick";
const char* kFloorMaterial = "Tamblewick/Materials/build/floor/floor_wood";
const char* kDoorMaterial = "Tamblewick/Materials/build/door/door_oak";

using Json = LevelMapImporter::Json;

// Four decimals keep the files readable and stable; -0 prints as 0.
double R(double v) {
    double r = std::round(v * 10000.0) / 10000.0;
    return r == 0.0 ? 0.0 : r;
}
Json Vec(double x, double y, double z) { return Json::array({R(x), R(y), R(z)}); }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

bool ParseNumber(std::string_view text, double& out) {
    std::string s(text);
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end == s.c_str() + s.size() && std::isfinite(out);
}

std::string Shown(char c) {
    if (c >= 32 && c < 127) return std::string("'") + c + "'";
    char buf[16];
    std::snprintf(buf, sizeof buf, "byte 0x%02X", static_cast<unsigned char>(c));
    return buf;
}

Json Renderer(const char* material) {
    return {{"type", "MeshRenderer"}, {"mesh", "cube"}, {"materials", Json::array({material})}};
}
Json Box() { return {{"type", "BoxCollider"}}; }
Json Group(const std::string& name, Json children) { return {{"name", name}, {"children", std::move(children)}}; }
// Walls and floors never move: the renderer merges them per material instead of drawing each box.
Json StaticGroup(const std::string& name, Json children) {
    Json g = Group(name, std::move(children));
    g["components"] = Json::array({{{"type", "StaticBatchRoot"}}});
    return g;
}

struct ItemKind {
    char c;
    const char* group;
    const char* prefab;
};
constexpr ItemKind kItems[] = {
    {'g', "GoldObjs", "Gold"},         {'B', "GoldBrickObjs", "GoldBrick"}, {'w', "WaterSpotObjs", "WaterSpot"},
    {'k', "KeyObjs", "Key"},           {'A', "AccObjs", "Accelerate"},      {'I', "InvisibleObjs", "Invisible"},
    {'T', "ThroughObjs", "Through"},
};

bool IsSlope(char c) { return c == '<' || c == '>' || c == 'v' || c == 'n'; }
bool IsDoor(char c) { return c == '|' || c == '-'; }
bool IsCharacter(char c) { return c == 'P' || c == 'S' || c == 'h'; }
bool IsTeleport(char c) { return c >= '1' && c <= '9'; }

}  // namespace

// ---------------------------------------------------------------- loading

bool LevelMapImporter::LoadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *this = LevelMapImporter();
        file_ = path.generic_string();
        error_ = file_ + ": cannot be read";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Load(text.str(), path.generic_string());
}

bool LevelMapImporter::Load(std::string_view text, const std::string& file) {
    *this = LevelMapImporter();
    file_ = file;
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        start = end + 1;
    }
    size_t first = 0;
    if (!ReadHeader(lines, first) || !ReadGrid(lines, first) || !CheckCharacters() || !CheckOuterWall() ||
        !CheckDoors() || !CheckSlopes() || !CheckPeople() || !CheckTeleports())
        return false;
    CheckPlay();
    Build();
    return true;
}

bool LevelMapImporter::Fail(int row, int col, const std::string& message) {
    error_ = Where(row, col) + ": " + message;
    return false;
}

void LevelMapImporter::Warn(int row, int col, const std::string& message) {
    warnings_.push_back(Where(row, col) + ": warning: " + message);
}

std::string LevelMapImporter::Where(int row, int col) const {
    // row < 0: a header line, given as -(line index + 1).
    int line = row < 0 ? -row : gridLine_ + row + 1;
    return file_ + ":" + std::to_string(line) + ":" + std::to_string(col + 1);
}

bool LevelMapImporter::ReadHeader(const std::vector<std::string_view>& lines, size_t& first) {
    size_t i = 0;
    for (; i < lines.size(); ++i) {
        std::string_view line = lines[i];
        if (Trim(line).empty()) continue;
        size_t colon = line.find(':');
        if (colon == std::string_view::npos) break;  // grid characters never include ':'
        const int at = -static_cast<int>(i + 1);
        std::string key(Trim(line.substr(0, colon)));
        std::string_view value = Trim(line.substr(colon + 1));
        int valueCol = static_cast<int>(value.empty() ? colon + 1 : value.data() - line.data());
        if (key == "name") {
            if (value.empty() || !std::all_of(value.begin(), value.end(), [](char c) {
                    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
                }))
                return Fail(at, valueCol, "name must be letters, digits and '_'");
            name_ = std::string(value);
            continue;
        }
        if (key == "idea") {
            idea_ = std::string(value);
            continue;
        }
        struct Number {
            const char* key;
            double* out;
            double lo, hi;
        };
        const Number numbers[] = {
            {"cell", &cell_, 0.25, 2.0},
            {"wallHeight", &wallHeight_, 0.5, 20.0},
            {"lowWallHeight", &lowWallHeight_, 0.2, 20.0},
            {"outerWallHeight", &outerWallHeight_, 0.5, 20.0},
            {"platformHeight", &platformHeight_, 0.2, 5.0},
        };
        bool known = false;
        for (const Number& n : numbers) {
            if (key != n.key) continue;
            known = true;
            double v = 0;
            if (!ParseNumber(value, v) || v < n.lo || v > n.hi) {
                char range[64];
                std::snprintf(range, sizeof range, "%g to %g", n.lo, n.hi);
                return Fail(at, valueCol, key + " must be a number from " + range);
            }
            *n.out = v;
            if (key == "wallHeight") outerWallHeight_ = v;  // outer walls follow unless given
        }
        if (!known) return Fail(at, 0, "unknown header '" + key + "'");
    }
    first = i;
    if (name_.empty()) return Fail(-static_cast<int>(std::min(i, lines.size() - 1) + 1), 0, "no 'name:' header");
    return true;
}

bool LevelMapImporter::ReadGrid(const std::vector<std::string_view>& lines, size_t first) {
    size_t last = lines.size();
    while (last > first && Trim(lines[last - 1]).empty()) --last;
    gridLine_ = static_cast<int>(first);
    if (last <= first) return Fail(0, 0, "no grid after the headers");
    cols_ = static_cast<int>(lines[first].size());
    rows_ = static_cast<int>(last - first);
    for (int r = 0; r < rows_; ++r) {
        std::string_view line = lines[first + r];
        int n = static_cast<int>(line.size());
        if (n != cols_)
            return Fail(r, std::min(n, cols_), "row has " + std::to_string(n) + " characters, the first row has " +
                                                   std::to_string(cols_) + " (keep trailing spaces)");
        grid_.emplace_back(line);
    }
    return true;
}

bool LevelMapImporter::CheckCharacters() {
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < cols_; ++c)
            if (kLegend.find(grid_[r][c]) == std::string_view::npos)
                return Fail(r, c, "unknown character " + Shown(grid_[r][c]));
    return true;
}

char LevelMapImporter::At(int row, int col) const { return IsInGrid(row, col) ? grid_[row][col] : ' '; }

bool LevelMapImporter::IsWall(char c) const { return c == '#' || c == '=' || c == 'O'; }

bool LevelMapImporter::CheckOuterWall() {
    // Flood from beyond the border through everything but 'O': whatever it reaches is outside.
    std::vector<bool> outside(static_cast<size_t>(rows_) * cols_, false);
    std::deque<std::pair<int, int>> queue;
    int leakRow = -1, leakCol = -1;  // first cell of the level the flood reaches: where the wall is open
    auto push = [&](int r, int c) {
        if (!IsInGrid(r, c) || outside[r * cols_ + c] || grid_[r][c] == 'O') return;
        outside[r * cols_ + c] = true;
        if (grid_[r][c] != ' ' && leakRow < 0) leakRow = r, leakCol = c;
        queue.emplace_back(r, c);
    };
    for (int c = 0; c < cols_; ++c) push(0, c), push(rows_ - 1, c);
    for (int r = 0; r < rows_; ++r) push(r, 0), push(r, cols_ - 1);
    while (!queue.empty()) {
        auto [r, c] = queue.front();
        queue.pop_front();
        push(r + 1, c), push(r - 1, c), push(r, c + 1), push(r, c - 1);
    }
    if (leakRow >= 0)
        return Fail(leakRow, leakCol,
                    Shown(grid_[leakRow][leakCol]) + " lies outside the outer wall: 'O' cells must close the map");
    bool inside = false;
    int holeRow = -1, holeCol = -1;
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < cols_; ++c) {
            char ch = grid_[r][c];
            if (!outside[r * cols_ + c] && ch != 'O') {
                inside = true;
                if (ch == ' ' && holeRow < 0) holeRow = r, holeCol = c;
            }
        }
    if (!inside) return Fail(0, 0, "nothing inside the outer wall");
    if (holeRow >= 0) Warn(holeRow, holeCol, "' ' inside the outer wall is a hole without floor");
    return true;
}

std::vector<LevelMapImporter::DoorRun> LevelMapImporter::DoorRuns() const {
    std::vector<DoorRun> runs;
    for (char kind : {'-', '|'}) {
        const bool alongX = kind == '-';
        const int outer = alongX ? rows_ : cols_, inner = alongX ? cols_ : rows_;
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

bool LevelMapImporter::CheckDoors() {
    for (const DoorRun& run : DoorRuns()) {
        const Rect cells = run.cells();
        const double width = (run.end - run.begin) * cell_;
        if (width < kMinDoorway - 1e-9) {
            char buf[96];
            std::snprintf(buf, sizeof buf, "door %s is %g wu wide; doorways need at least %g", Shown(run.kind).c_str(),
                          width, kMinDoorway);
            return Fail(cells.row, cells.col, buf);
        }
        if (!IsWall(AlongDoor(run, run.begin - 1)) || !IsWall(AlongDoor(run, run.end)))
            return Fail(cells.row, cells.col, "door " + Shown(run.kind) + " needs a wall at both ends of its doorway" +
                                                  (run.alongX ? " (left and right)" : " (above and below)"));
    }
    return true;
}

bool LevelMapImporter::CheckSlopes() {
    slopeOf_.assign(static_cast<size_t>(rows_) * cols_, -1);
    std::vector<bool> taken(static_cast<size_t>(rows_) * cols_, false);
    for (char kind : {'>', '<', 'n', 'v'}) {
        const bool alongX = kind == '>' || kind == '<';
        for (const Rect& rect : StackedRuns(kind, alongX, 1, taken)) {
            const int along = alongX ? rect.cols : rect.rows;
            if (platformHeight_ / (along * cell_) > kMaxSlopeGradient + 1e-9) {
                char buf[128];
                std::snprintf(buf, sizeof buf, "slope %s rises %g over %g wu; it needs at least %g wu of run",
                              Shown(kind).c_str(), platformHeight_, along * cell_, platformHeight_ / kMaxSlopeGradient);
                return Fail(rect.row, rect.col, buf);
            }
            // The cells just past the high end must all be platform.
            for (int i = 0; i < (alongX ? rect.rows : rect.cols); ++i) {
                int r = 0, c = 0;
                if (kind == '>') r = rect.row + i, c = rect.col + rect.cols;
                if (kind == '<') r = rect.row + i, c = rect.col - 1;
                if (kind == 'n') r = rect.row - 1, c = rect.col + i;
                if (kind == 'v') r = rect.row + rect.rows, c = rect.col + i;
                if (At(r, c) != '^')
                    return Fail(rect.row, rect.col,
                                "slope " + Shown(kind) + " must rise to a platform '^' (the arrow points up the slope)");
            }
            for (int r = rect.row; r < rect.row + rect.rows; ++r)
                for (int c = rect.col; c < rect.col + rect.cols; ++c) slopeOf_[r * cols_ + c] = static_cast<int>(slopes_.size());
            slopes_.push_back(rect);
            slopeKinds_.push_back(kind);
        }
    }
    return true;
}

bool LevelMapImporter::CheckPeople() {
    // Clearance: the capsule (radius 0.8) must not start inside anything, and hiders need a step to turn.
    const int reach = static_cast<int>(std::ceil(1.0 / cell_ - 1e-9));
    int counts[3] = {0, 0, 0};
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < cols_; ++c) {
            char ch = grid_[r][c];
            if (!IsCharacter(ch)) continue;
            int k = ch == 'P' ? 0 : ch == 'S' ? 1 : 2;
            if (++counts[k] > 1 && ch == 'P') return Fail(r, c, "a second 'P': the level has one player's start");
            for (int dr = -reach; dr <= reach; ++dr)
                for (int dc = -reach; dc <= reach; ++dc) {
                    char n = At(r + dr, c + dc);
                    if (n == ' ' || IsWall(n) || IsDoor(n) || IsSlope(n) || n == '^')
                        return Fail(r, c, "character " + Shown(ch) + " needs " + std::to_string(reach) +
                                              " cell(s) of level floor around it, found " + Shown(n));
                }
        }
    const char* what[3] = {"'P' (the player's start)", "'S' (a seeker's start)", "'h' (a hider's start)"};
    for (int k = 0; k < 3; ++k)
        if (counts[k] == 0) return Fail(0, 0, std::string("no ") + what[k] + " in the map");
    return true;
}

bool LevelMapImporter::CheckTeleports() {
    for (char d = '1'; d <= '9'; ++d) {
        int seen = 0, firstRow = 0, firstCol = 0;
        for (int r = 0; r < rows_; ++r)
            for (int c = 0; c < cols_; ++c) {
                if (grid_[r][c] != d) continue;
                if (++seen == 1) firstRow = r, firstCol = c;
                if (seen == 3)
                    return Fail(r, c, std::string("teleport '") + d + "' appears a third time; a pair has two ends");
            }
        if (seen == 1)
            return Fail(firstRow, firstCol, std::string("teleport '") + d + "' has no partner; a pair has two ends");
    }
    return true;
}

double LevelMapImporter::GroundHeight(int row, int col) const {
    char ch = At(row, col);
    if (ch == '^') return platformHeight_;
    if (!IsSlope(ch)) return 0.0;
    const Rect& s = slopes_[slopeOf_[row * cols_ + col]];
    double t = 0;
    switch (ch) {
        case '>': t = (col - s.col + 0.5) / s.cols; break;
        case '<': t = (s.col + s.cols - col - 0.5) / s.cols; break;
        case 'n': t = (s.row + s.rows - row - 0.5) / s.rows; break;
        case 'v': t = (row - s.row + 0.5) / s.rows; break;
    }
    return t * platformHeight_;
}

void LevelMapImporter::CheckPlay() {
    // A cell-sized imitation of the path-finder's scan: a node is walkable when it has
    // ground and no wall box comes within the obstacle radius of its centre.
    const size_t n = static_cast<size_t>(rows_) * cols_;
    std::vector<bool> walk(n, false);
    const int reach = static_cast<int>(std::ceil(kCharacterRadius / cell_ + 0.5));
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < cols_; ++c) {
            char ch = grid_[r][c];
            if (ch == ' ' || IsWall(ch)) continue;
            bool blocked = false;
            for (int dr = -reach; dr <= reach && !blocked; ++dr)
                for (int dc = -reach; dc <= reach && !blocked; ++dc) {
                    if (!IsWall(At(r + dr, c + dc))) continue;
                    double dx = std::max(0.0, std::abs(dc) * cell_ - cell_ / 2);
                    double dz = std::max(0.0, std::abs(dr) * cell_ - cell_ / 2);
                    blocked = std::hypot(dx, dz) < kCharacterRadius;
                }
            walk[r * cols_ + c] = !blocked;
            walkable_ += !blocked;
        }
    std::vector<bool> seen(n, false);
    std::deque<int> queue;
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < cols_; ++c)
            if (grid_[r][c] == 'P' && walk[r * cols_ + c]) seen[r * cols_ + c] = true, queue.push_back(r * cols_ + c);
    while (!queue.empty()) {
        int i = queue.front();
        queue.pop_front();
        ++reachable_;
        int r = i / cols_, c = i % cols_;
        const int dr[4] = {1, -1, 0, 0}, dc[4] = {0, 0, 1, -1};
        for (int d = 0; d < 4; ++d) {
            int r2 = r + dr[d], c2 = c + dc[d];
            if (!IsInGrid(r2, c2)) continue;
            int j = r2 * cols_ + c2;
            if (seen[j] || !walk[j] || std::abs(GroundHeight(r, c) - GroundHeight(r2, c2)) > kMaxClimb + 1e-9) continue;
            seen[j] = true;
            queue.push_back(j);
        }
    }
    // Characters must stand on reached nodes; items only need one next to them (touching is enough).
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < cols_; ++c) {
            char ch = grid_[r][c];
            bool item = IsTeleport(ch) || std::any_of(std::begin(kItems), std::end(kItems),
                                                       [&](const ItemKind& k) { return k.c == ch; });
            if (IsCharacter(ch) && !seen[r * cols_ + c]) Warn(r, c, Shown(ch) + " stands where the player cannot walk to");
            if (!item) continue;
            bool near = false;
            for (int dr = -1; dr <= 1; ++dr)
                for (int dc = -1; dc <= 1; ++dc)
                    if (IsInGrid(r + dr, c + dc) && seen[(r + dr) * cols_ + c + dc]) near = true;
            if (!near) Warn(r, c, Shown(ch) + " cannot be reached from the player's start");
        }
    // Teleport ends.
    for (char d = '1'; d <= '9'; ++d) {
        std::vector<std::pair<int, int>> ends;
        for (int r = 0; r < rows_; ++r)
            for (int c = 0; c < cols_; ++c)
                if (grid_[r][c] == d) ends.emplace_back(r, c);
        if (ends.size() != 2) continue;
        double dist = std::hypot(ends[0].first - ends[1].first, ends[0].second - ends[1].second) * cell_;
        if (dist < kMinTeleportDistance) {
            char buf[96];
            std::snprintf(buf, sizeof buf, "teleport '%c' ends are only %.1f wu apart", d, dist);
            Warn(ends[1].first, ends[1].second, buf);
        }
    }
}

// ---------------------------------------------------------------- merging

std::vector<LevelMapImporter::Rect> LevelMapImporter::GreedyRects(char kind) const {
    // kind 0: every cell with floor (anything but ' ').
    auto match = [&](int r, int c) { return kind == 0 ? grid_[r][c] != ' ' : grid_[r][c] == kind; };
    std::vector<bool> taken(static_cast<size_t>(rows_) * cols_, false);
    std::vector<Rect> out;
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < cols_; ++c) {
            if (taken[r * cols_ + c] || !match(r, c)) continue;
            int w = 1;
            while (c + w < cols_ && !taken[r * cols_ + c + w] && match(r, c + w)) ++w;
            int h = 1;
            for (; r + h < rows_; ++h) {
                bool full = true;
                for (int i = 0; i < w && full; ++i) full = !taken[(r + h) * cols_ + c + i] && match(r + h, c + i);
                if (!full) break;
            }
            for (int y = r; y < r + h; ++y)
                for (int x = c; x < c + w; ++x) taken[y * cols_ + x] = true;
            out.push_back({c, r, w, h});
        }
    return out;
}

std::vector<LevelMapImporter::Rect> LevelMapImporter::StackedRuns(char kind, bool alongX, int minRun,
                                                                  std::vector<bool>& taken) const {
    const int outer = alongX ? rows_ : cols_, inner = alongX ? cols_ : rows_;
    auto index = [&](int s, int p) { return alongX ? s * cols_ + p : p * cols_ + s; };
    auto match = [&](int s, int p) {
        int i = index(s, p);
        return !taken[i] && grid_[i / cols_][i % cols_] == kind;
    };
    std::vector<Rect> out;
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
            if (q - p >= minRun) {
                for (int i = p; i < q; ++i) taken[index(s, i)] = true;
                auto key = std::make_pair(p, q - p);
                auto it = open.find(key);
                if (it != open.end()) {
                    Rect& rect = out[it->second];
                    (alongX ? rect.rows : rect.cols) += 1;
                    next[key] = it->second;
                } else {
                    out.push_back(alongX ? Rect{p, s, q - p, 1} : Rect{s, p, 1, q - p});
                    next[key] = out.size() - 1;
                }
            }
            p = q;
        }
        open = std::move(next);
    }
    return out;
}

std::vector<LevelMapImporter::Rect> LevelMapImporter::WallRects(char kind) const {
    // Long runs along x first, then the cells left over (lone in their row) as runs along z.
    std::vector<bool> taken(static_cast<size_t>(rows_) * cols_, false);
    std::vector<Rect> out = StackedRuns(kind, true, 2, taken);
    std::vector<Rect> rest = StackedRuns(kind, false, 1, taken);
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
}

double LevelMapImporter::X(double col) const { return col * cell_ - cols_ * cell_ / 2.0; }
double LevelMapImporter::Z(double row) const { return rows_ * cell_ / 2.0 - row * cell_; }

// ---------------------------------------------------------------- building

void LevelMapImporter::Build() {
    auto cx = [&](int c) { return X(c + 0.5); };
    auto cz = [&](int r) { return Z(r + 0.5); };
    auto rectX = [&](const Rect& q) { return X(q.col + q.cols / 2.0); };
    auto rectZ = [&](const Rect& q) { return Z(q.row + q.rows / 2.0); };

    Json scans = Json::array(), player = Json::array(), seekers = Json::array(), hiders = Json::array();
    std::map<std::string, Json> items;
    for (const ItemKind& k : kItems) items[k.group] = Json::array();
    std::map<char, Json> pairs;
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < cols_; ++c) {
            char ch = grid_[r][c];
            double x = cx(c), z = cz(r);
            if (ch == '*') scans.push_back({{"name", "Scan"}, {"position", Vec(x, 1, z)}});
            if (IsCharacter(ch)) {
                // Face the middle of the level, in whole degrees (0 looks along +z, 90 along +x).
                double yaw = (x == 0 && z == 0) ? 0.0 : std::round(std::atan2(-x, -z) * 180.0 / kPi);
                Json person = {{"template", "Tamblewick/Prefabs/Role/Role"},
                               {"name", ch == 'P' ? "Player" : ch == 'S' ? "Seeker" : "People"},
                               {"position", Vec(x, 0, z)},
                               {"rotation", Vec(0, yaw, 0)}};
                (ch == 'P' ? player : ch == 'S' ? seekers : hiders).push_back(person);
            }
            for (const ItemKind& k : kItems)
                if (ch == k.c)
                    items[k.group].push_back(
                        {{"template", std::string("Tamblewick/Prefabs/Item/") + k.prefab}, {"position", Vec(x, 0, z)}});
            if (IsTeleport(ch))
                pairs[ch].push_back({{"template", "Tamblewick/Prefabs/Item/Teleport"}, {"position", Vec(x, 0, z)}});
        }
    // Player first, then the designated seekers (a boss level makes the first of them its boss), then hiders.
    Json people = player;
    for (auto& p : seekers) people.push_back(p);
    for (auto& p : hiders) people.push_back(p);

    Json teleports = Json::array();
    for (auto& [digit, ends] : pairs)
        teleports.push_back(Group(std::string("TeleportPair") + digit, ends));

    Json doors = Json::array();
    for (const DoorRun& d : DoorRuns()) {
        const Rect run = d.cells();
        const int width = d.end - d.begin;
        Json door = {{"name", "Door"}, {"layer", kLayerDoor},
                     {"position", Vec(rectX(run), kDoorLift + kDoorHeight / 2, rectZ(run))}};
        if (!d.alongX) door["rotation"] = Vec(0, 90, 0);
        door["scale"] = Vec(width * cell_ - kDoorGap, kDoorHeight, 0.2);
        door["components"] = Json::array({
            {{"type", "Rigidbody"}, {"mass", 2}, {"useGravity", false}},
            Box(),
            {{"type", "HingeJoint"}, {"anchor", Vec(-0.5, 0, 0)}, {"axis", Vec(0, 1, 0)}, {"useLimits", true},
             {"minLimit", -120}, {"maxLimit", 120}, {"useSpring", true}, {"spring", 4}, {"damper", 1}},
            {{"type", "DoorController"}},
            Renderer(kDoorMaterial),
        });
        doors.push_back(door);
    }

    Json pools = Json::array();
    for (const Rect& q : GreedyRects('~'))
        pools.push_back({{"template", "Tamblewick/Prefabs/Item/WaterPool"},
                         {"position", Vec(rectX(q), 0, rectZ(q))},
                         {"scale", Vec(q.cols * cell_, 1, q.rows * cell_)}});

    Json walls = Json::array();
    for (char kind : {'#', '=', 'O'}) {
        const double h = kind == '#' ? wallHeight_ : kind == '=' ? lowWallHeight_ : outerWallHeight_;
        for (const Rect& q : WallRects(kind))
            walls.push_back({{"name", "Wall"},
                             {"layer", kind == 'O' ? kLayerOutWall : kLayerInWall},
                             {"position", Vec(rectX(q), h / 2, rectZ(q))},
                             {"scale", Vec(q.cols * cell_, h, q.rows * cell_)},
                             {"components", Json::array({Renderer(kWallMaterial), Box()})}});
    }
    // Slopes: a slab whose top face runs from the floor at the low end to the platform top at
    // the high end, thick enough to fill the wedge below (its ends sink into floor and platform).
    for (size_t i = 0; i < slopes_.size(); ++i) {
        const Rect& q = slopes_[i];
        const char kind = slopeKinds_[i];
        const bool alongX = kind == '>' || kind == '<';
        const double run = (alongX ? q.cols : q.rows) * cell_, across = (alongX ? q.rows : q.cols) * cell_;
        const double h = platformHeight_;
        const double a = std::atan2(h, run), deg = a * 180.0 / kPi;
        const double thick = h * std::cos(a);
        const double dx = kind == '>' ? 1 : kind == '<' ? -1 : 0, dz = kind == 'n' ? 1 : kind == 'v' ? -1 : 0;
        // Top-face centre minus half the thickness along the face normal (-d sin a, cos a).
        const double px = rectX(q) + dx * std::sin(a) * thick / 2, pz = rectZ(q) + dz * std::sin(a) * thick / 2;
        const double py = h / 2 - std::cos(a) * thick / 2;
        Json rot = kind == '>' ? Vec(0, 0, deg) : kind == '<' ? Vec(0, 0, -deg) : kind == 'n' ? Vec(-deg, 0, 0) : Vec(deg, 0, 0);
        const double len = std::hypot(run, h);
        walls.push_back({{"name", "Slope"},
                         {"layer", kLayerFloor},
                         {"position", Vec(px, py, pz)},
                         {"rotation", rot},
                         {"scale", alongX ? Vec(len, thick, across) : Vec(across, thick, len)},
                         {"components", Json::array({Renderer(kWallMaterial), Box(), {{"type", "LevelSlope"}}})}});
    }

    Json floors = Json::array();
    for (const Rect& q : GreedyRects(0))
        floors.push_back({{"name", "Floor"},
                          {"layer", kLayerFloor},
                          {"position", Vec(rectX(q), -kFloorThickness / 2, rectZ(q))},
                          {"scale", Vec(q.cols * cell_, kFloorThickness, q.rows * cell_)},
                          {"components", Json::array({Renderer(kFloorMaterial), Box()})}});
    // Platforms are solid from the floor's underside to their top: nothing may walk beneath them.
    for (const Rect& q : GreedyRects('^'))
        floors.push_back({{"name", "Platform"},
                          {"layer", kLayerFloor},
                          {"position", Vec(rectX(q), (platformHeight_ - kFloorThickness) / 2, rectZ(q))},
                          {"scale", Vec(q.cols * cell_, platformHeight_ + kFloorThickness, q.rows * cell_)},
                          {"components", Json::array({Renderer(kFloorMaterial), Box()})}});

    const int margin = static_cast<int>(std::ceil(kGraphMargin / cell_ - 1e-9));
    Json graph = {{"width", cols_ + 2 * margin}, {"depth", rows_ + 2 * margin}, {"nodeSize", R(cell_)},
                  {"maxClimb", kMaxClimb}, {"diameter", 2 * kCharacterRadius}, {"height", 2},
                  {"obstacleMask", kObstacleMask}, {"groundMask", kGroundMask}};
    Json astar = {{"name", "A*"},
                  {"components", Json::array({{{"type", "Pathfinder"}, {"graphs", Json::array({graph})}}})}};

    Json children = Json::array({
        Group("ScanPoints", scans),
        Group("PeopleObjs", people),
        Group("DoorObjs", doors),
        Group("GoldObjs", items["GoldObjs"]),
        Group("GoldBrickObjs", items["GoldBrickObjs"]),
        Group("WaterSpotObjs", items["WaterSpotObjs"]),
        Group("WaterPoolObjs", pools),
        Group("KeyObjs", items["KeyObjs"]),
        Group("TeleportObjs", teleports),
        Group("AccObjs", items["AccObjs"]),
        Group("InvisibleObjs", items["InvisibleObjs"]),
        Group("ThroughObjs", items["ThroughObjs"]),
        StaticGroup("WallObjs", walls),
        StaticGroup("FloorObjs", floors),
        astar,
    });
    template_ = {{"name", name_}, {"components", Json::array({{{"type", "LevelController"}}})}, {"children", children}};

    // The level guide's ranges; outside them the level still builds.
    struct Range {
        const char* group;
        int lo, hi;
    };
    const Range ranges[] = {{"PeopleObjs", 5, 10}, {"GoldObjs", 8, 30},    {"GoldBrickObjs", 1, 4},
                            {"WaterSpotObjs", 2, 5}, {"KeyObjs", 1, 99},   {"AccObjs", 1, 99},
                            {"InvisibleObjs", 1, 99}, {"ThroughObjs", 1, 99}, {"TeleportObjs", 1, 3},
                            {"ScanPoints", 4, 8}};
    for (const Range& g : ranges) {
        int n = GroupCount(g.group);
        if (n < g.lo || n > g.hi)
            warnings_.push_back(file_ + ": warning: " + std::string(g.group) + " has " + std::to_string(n) + "; the level guide asks for " +
                           (g.hi == 99 ? "at least " + std::to_string(g.lo)
                                       : std::to_string(g.lo) + " to " + std::to_string(g.hi)));
    }
}

int LevelMapImporter::GroupCount(const std::string& group) const {
    if (!template_.is_object() || !template_.contains("children")) return 0;
    for (const Json& child : template_["children"])
        if (child.value("name", std::string()) == group && child.contains("children"))
            return static_cast<int>(child["children"].size());
    return 0;
}

std::string LevelMapImporter::ReportLine() const {
    int inner = 0, low = 0, outer = 0, slopes = 0, floors = 0, platforms = 0, seekers = 0;
    for (const Json& child : template_["children"]) {
        const std::string group = child.value("name", std::string());
        if (group == "WallObjs")
            for (const Json& w : child["children"]) {
                if (w["name"] == "Slope") ++slopes;
                else if (w["layer"] == kLayerOutWall) ++outer;
                else if (w["scale"][1].get<double>() < wallHeight_) ++low, ++inner;
                else ++inner;
            }
        if (group == "FloorObjs")
            for (const Json& f : child["children"]) (f["name"] == "Platform" ? platforms : floors)++;
        if (group == "PeopleObjs")
            for (const Json& p : child["children"]) seekers += p["name"] == "Seeker";
    }
    char buf[512];
    std::snprintf(buf, sizeof buf,
                  "%-14s %3dx%-3d cells %5.1fx%-5.1f wu  people %2d (S %d)  gold %2d  bricks %d  spots %d  pools %d  "
                  "keys %d  acc %d  inv %d  through %d  teleports %d  doors %d  scans %d  inner walls %2d (low %2d)  "
                  "outer %2d  floors %2d  platforms %d  slopes %d  walkable %d/%d",
                  name_.c_str(), cols_, rows_, cols_ * cell_, rows_ * cell_, GroupCount("PeopleObjs"), seekers,
                  GroupCount("GoldObjs"), GroupCount("GoldBrickObjs"), GroupCount("WaterSpotObjs"),
                  GroupCount("WaterPoolObjs"), GroupCount("KeyObjs"), GroupCount("AccObjs"),
                  GroupCount("InvisibleObjs"), GroupCount("ThroughObjs"), GroupCount("TeleportObjs"),
                  GroupCount("DoorObjs"), GroupCount("ScanPoints"), inner, low, outer, floors, platforms, slopes,
                  reachable_, walkable_);
    return buf;
}

// ---------------------------------------------------------------- output

namespace {
void Print(const Json& v, int indent, bool expandArray, std::string& out) {
    const bool expandObject = v.is_object() && v.contains("children") && !v["children"].empty();
    if (!expandObject && !(expandArray && v.is_array() && !v.empty())) {
        out += v.dump();
        return;
    }
    const std::string pad(indent + 1, ' ');
    if (v.is_array()) {
        out += "[\n";
        for (size_t i = 0; i < v.size(); ++i) {
            out += pad;
            Print(v[i], indent + 1, false, out);
            out += i + 1 < v.size() ? ",\n" : "\n";
        }
        out += std::string(indent, ' ') + "]";
        return;
    }
    out += "{\n";
    size_t i = 0;
    for (auto it = v.begin(); it != v.end(); ++it, ++i) {
        out += pad + Json(it.key()).dump() + ": ";
        Print(it.value(), indent + 1, it.key() == "children", out);
        out += i + 1 < v.size() ? ",\n" : "\n";
    }
    out += std::string(indent, ' ') + "}";
}
}  // namespace

std::string LevelMapImporter::Format(const Json& node) {
    std::string out;
    Print(node, 0, false, out);
    out += "\n";
    return out;
}

}  // namespace Tamblewick
