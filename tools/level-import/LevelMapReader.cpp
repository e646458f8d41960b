/*
 * Fills a LevelMap from text in stages that share map_: the text is split into lines, headers are
 * read until the first line without a colon, the remaining lines become the grid, and the grid is
 * checked against the legend. A stage runs only if the one before it succeeded, and fields already
 * filled stay filled after a failure. Errors in header lines are reported with negative line
 * numbers, errors in the grid with rows counted from 0.
 */
#include "tools/level-import/LevelMapReader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "tools/level-import/LevelMapLegend.h"

namespace Tamblewick {

using namespace MapLegend;

namespace {

// The result is a view into the same text, not a copy; ReadHeader relies on this when it subtracts
// data() pointers to find a column.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// The whole text must be one finite number: "1.5x" leaves characters over, and "nan" would slip
// through the caller's range test, since it compares false with both limits. strtod needs a
// terminated string, hence the copy.
bool ParseNumber(std::string_view text, double& out) {
    std::string s(text);
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end == s.c_str() + s.size() && std::isfinite(out);
}

}  // namespace

bool LevelMapReader::Read(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    // With <= even an empty text yields one empty line, so lines is never empty and ReadHeader can
    // use lines.size() - 1.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        // A carriage return left on the line would count as a grid column.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        start = end + 1;
    }
    size_t first = 0;
    return ReadHeader(lines, first) && ReadGrid(lines, first) && CheckCharacters();
}

bool LevelMapReader::ReadHeader(const std::vector<std::string_view>& lines, size_t& first) {
    size_t i = 0;
    for (; i < lines.size(); ++i) {
        std::string_view line = lines[i];
        // Blank lines are skipped here, so the grid starts at the first line that has something
        // other than spaces or tabs.
        if (Trim(line).empty()) continue;
        size_t colon = line.find(':');
        if (colon == std::string_view::npos) break;  // grid characters never include ':'
        const int at = -static_cast<int>(i + 1);
        std::string key(Trim(line.substr(0, colon)));
        std::string_view value = Trim(line.substr(colon + 1));
        // Column of the value counted from 0: 6 for "cell: 9". An empty value is reported just
        // behind the colon.
        int valueCol = static_cast<int>(value.empty() ? colon + 1 : value.data() - line.data());
        if (key == "name") {
            if (value.empty() || !std::all_of(value.begin(), value.end(), [](char c) {
                    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
                }))
                return map_.Fail(at, valueCol, "name must be letters, digits and '_'");
            map_.name = std::string(value);
            continue;
        }
        if (key == "idea") {
            map_.idea = std::string(value);
            continue;
        }
        if (key == "award") {
            if (value != "yes" && value != "no") return map_.Fail(at, valueCol, "award must be yes or no");
            map_.award = value == "yes";
            continue;
        }
        struct Number {
            const char* key;
            double* out;
            double lo, hi;
        };
        const Number numbers[] = {
            {"cell", &map_.cell, 0.25, 2.0},
            {"wallHeight", &map_.wallHeight, 0.5, 20.0},
            {"lowWallHeight", &map_.lowWallHeight, 0.2, 20.0},
            {"outerWallHeight", &map_.outerWallHeight, 0.5, 20.0},
            {"platformHeight", &map_.platformHeight, 0.2, 5.0},
        };
        bool known = false;
        for (const Number& n : numbers) {
            if (key != n.key) continue;
            known = true;
            double v = 0;
            if (!ParseNumber(value, v) || v < n.lo || v > n.hi) {
                char range[64];
                std::snprintf(range, sizeof range, "%g to %g", n.lo, n.hi);
                return map_.Fail(at, valueCol, key + " must be a number from " + range);
            }
            *n.out = v;
            if (key == "wallHeight") map_.outerWallHeight = v;  // outer walls follow unless given
        }
        if (!known) return map_.Fail(at, 0, "unknown header '" + key + "'");
    }
    first = i;
    // If every line was a header, i equals lines.size(); the min then names the last line, so 4
    // header lines give -4.
    if (map_.name.empty())
        return map_.Fail(-static_cast<int>(std::min(i, lines.size() - 1) + 1), 0, "no 'name:' header");
    return true;
}

bool LevelMapReader::ReadGrid(const std::vector<std::string_view>& lines, size_t first) {
    size_t last = lines.size();
    while (last > first && Trim(lines[last - 1]).empty()) --last;
    map_.gridLine = static_cast<int>(first);
    if (last <= first) return map_.Fail(0, 0, "no grid after the headers");
    map_.cols = static_cast<int>(lines[first].size());
    map_.rows = static_cast<int>(last - first);
    for (int r = 0; r < map_.rows; ++r) {
        std::string_view line = lines[first + r];
        int n = static_cast<int>(line.size());
        // The error column is where the row departs from the first one: with 10 columns, a row of
        // 8 fails at 8 and a row of 12 at 10.
        if (n != map_.cols)
            return map_.Fail(r, std::min(n, map_.cols),
                             "row has " + std::to_string(n) + " characters, the first row has " +
                                 std::to_string(map_.cols) + " (keep trailing spaces)");
        map_.grid.emplace_back(line);
    }
    return true;
}

// Indexes each row up to cols, so it must follow ReadGrid, which has made all rows equally wide.
bool LevelMapReader::CheckCharacters() {
    for (int r = 0; r < map_.rows; ++r)
        for (int c = 0; c < map_.cols; ++c)
            if (kCharacters.find(map_.grid[r][c]) == std::string_view::npos)
                return map_.Fail(r, c, "unknown character " + Shown(map_.grid[r][c]));
    return true;
}

}  // namespace Tamblewick
