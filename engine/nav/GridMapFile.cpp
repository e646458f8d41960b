/*
 * Parses benchmark maps and scenarios from text and copies a map into a GridGraph. The Load
 * functions read a file and hand its text to the matching Parse function, with the path as the
 * name for messages. Both parsers walk the text through one LineReader, whose line count goes into
 * each error. They are strict: the first bad line ends the parse and leaves the output empty, so a
 * caller never gets half a map or a partial problem list.
 */
#include "engine/nav/GridMapFile.h"

#include <charconv>
#include <cmath>

#include "engine/content/TextFile.h"
#include "engine/nav/GridGraph.h"

namespace engine {

namespace {

// Splits text into lines without the line break (\n or \r\n).
class LineReader {
public:
    // Holds a view, not a copy: the text must outlive the reader and the lines it hands out.
    explicit LineReader(std::string_view text) : text_(text) {}
    // A final line break adds no empty line: "a\nb\n" gives two lines. At the end the count stays
    // on the last line read, so an error about missing text names that line, or 0 for empty text.
    bool Next(std::string_view& line) {
        if (pos_ >= text_.size()) return false;
        size_t end = text_.find('\n', pos_);
        if (end == std::string_view::npos) end = text_.size();
        line = text_.substr(pos_, end - pos_);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Without a closing line break this lands one past the end, which the test at the top also
        // treats as finished.
        pos_ = end + 1;
        ++number_;
        return true;
    }
    int Number() const { return number_; }

private:
    std::string_view text_;
    size_t pos_ = 0;
    int number_ = 0;
};

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// The whole trimmed text must be one number: "12x", "+5" and values too large for int all fail. v
// may already be written on failure, as with the 12 of "12x", so use it only after true.
bool ParseInt(std::string_view s, int& v) {
    s = Trim(s);
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && p == s.data() + s.size();
}

// The fixed format refuses exponents such as "1e3", and the finite test refuses the "inf" and
// "nan" that from_chars accepts. Decimals are counted from the text because the double can't tell
// 2.50 from 2.5: "12.375" has length 6 and its dot at 2, giving 3.
bool ParseDouble(std::string_view s, double& v, int& decimals) {
    s = Trim(s);
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::fixed);
    if (ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v)) return false;
    const size_t dot = s.find('.');
    decimals = dot == std::string_view::npos ? 0 : static_cast<int>(s.size() - dot - 1);
    return true;
}

std::string At(const std::string& name, int line) { return name + ":" + std::to_string(line) + ": "; }

bool ReadFile(const std::string& path, std::string& text, std::string& error) {
    if (ReadTextFile(path, text)) return true;
    error = path + ": cannot open file";
    return false;
}

// "key value" header line of a map.
bool HeaderValue(std::string_view line, std::string_view key, int& value) {
    line = Trim(line);
    // A blank must follow the key, so "heights 5" is not taken for "height". The length test comes
    // first so that key.size() is a valid position to read.
    if (line.substr(0, key.size()) != key || line.size() == key.size() ||
        (line[key.size()] != ' ' && line[key.size()] != '\t'))
        return false;
    return ParseInt(line.substr(key.size()), value) && value > 0;
}

}  // namespace

// Three printed decimals give 0.0005.
double GridScenarioProblem::Tolerance() const { return 0.5 * std::pow(10.0, -decimals); }

bool GridMapFile::ParseMap(std::string_view text, const std::string& name, GridMap& out, std::string& error) {
    LineReader lines(text);
    std::string_view line;
    out = GridMap{};
    if (!lines.Next(line) || Trim(line).substr(0, 5) != "type ") {
        error = At(name, lines.Number()) + "expected 'type octile'";
        return false;
    }
    int width = 0, height = 0;
    // The two size lines may come in either order.
    for (int i = 0; i < 2; ++i) {
        if (!lines.Next(line)) {
            error = At(name, lines.Number()) + "file ends inside the header";
            return false;
        }
        if (!HeaderValue(line, "height", height) && !HeaderValue(line, "width", width)) {
            error = At(name, lines.Number()) + "expected 'height N' or 'width N' with N > 0";
            return false;
        }
    }
    // Two "height" lines satisfy the loop above but leave width at 0, which is caught here.
    if (width <= 0 || height <= 0) {
        error = At(name, lines.Number()) + "header needs both 'height' and 'width'";
        return false;
    }
    if (!lines.Next(line) || Trim(line) != "map") {
        error = At(name, lines.Number()) + "expected 'map'";
        return false;
    }
    // Every cell is a byte of the text: a header asking for more cells than the file holds is refused before
    // the grid is made (a large enough header would otherwise take all memory).
    const size_t cells = static_cast<size_t>(width) * static_cast<size_t>(height);
    if (cells > text.size()) {
        error = At(name, lines.Number()) + "header says " + std::to_string(width) + " x " + std::to_string(height) +
                " cells, more than the file holds";
        return false;
    }
    out.width = width;
    out.height = height;
    out.passable.assign(cells, false);
    for (int y = 0; y < height; ++y) {
        if (!lines.Next(line)) {
            error = At(name, lines.Number()) + "map has " + std::to_string(y) + " rows, header says " +
                    std::to_string(height);
            out = GridMap{};
            return false;
        }
        // Rows are not trimmed: a trailing blank counts as a cell and makes the row too long. Only
        // a closing \r has been removed by the reader.
        if (static_cast<int>(line.size()) != width) {
            error = At(name, lines.Number()) + "row has " + std::to_string(line.size()) + " cells, header says " +
                    std::to_string(width);
            out = GridMap{};
            return false;
        }
        for (int x = 0; x < width; ++x) {
            const char c = line[x];
            bool passable;
            switch (c) {
                case '.':
                case 'G':
                case 'S': passable = true; break;
                case '@':
                case 'O':
                case 'T':
                case 'W': passable = false; break;
                // An unknown character is an error rather than a wall, so a damaged map can't load
                // with altered cells. The column in the message counts from 1.
                default:
                    error = At(name, lines.Number()) + "unknown cell '" + std::string(1, c) + "' in column " +
                            std::to_string(x + 1);
                    out = GridMap{};
                    return false;
            }
            out.passable[static_cast<size_t>(y) * width + x] = passable;
        }
    }
    // Blank lines after the last row are accepted.
    while (lines.Next(line)) {
        if (!Trim(line).empty()) {
            error = At(name, lines.Number()) + "text after the last map row";
            out = GridMap{};
            return false;
        }
    }
    return true;
}

// Problems keep the order of the file. A text with just the version line succeeds with an empty
// list.
bool GridMapFile::ParseScenario(std::string_view text, const std::string& name, std::vector<GridScenarioProblem>& out,
                                std::string& error) {
    LineReader lines(text);
    std::string_view line;
    out.clear();
    if (!lines.Next(line) || Trim(line).substr(0, 8) != "version ") {
        error = At(name, lines.Number()) + "expected 'version 1'";
        return false;
    }
    while (lines.Next(line)) {
        if (Trim(line).empty()) continue;
        // bucket, map, map width, map height, start x, start y, goal x, goal y, optimum
        std::string_view field[9];
        int count = 0;
        size_t pos = 0;
        // Counting runs to 10 although only 9 fields are stored, so a surplus field is noticed
        // without writing past the array; a longer line is still reported as 10. The <= lets a tab
        // at the end of the line count as one more, empty field.
        while (pos <= line.size() && count < 10) {
            size_t tab = line.find('\t', pos);
            if (tab == std::string_view::npos) tab = line.size();
            if (count < 9) field[count] = line.substr(pos, tab - pos);
            ++count;
            pos = tab + 1;
        }
        if (count != 9) {
            error = At(name, lines.Number()) + "expected 9 tab-separated fields, found " + std::to_string(count);
            out.clear();
            return false;
        }
        GridScenarioProblem p;
        p.line = lines.Number();
        // The map name in field[1] is not stored. Only number format and the sign of the optimum
        // are tested here; coordinates are not compared with the map size.
        const bool ok = ParseInt(field[0], p.bucket) && ParseInt(field[2], p.mapWidth) &&
                        ParseInt(field[3], p.mapHeight) && ParseInt(field[4], p.startX) &&
                        ParseInt(field[5], p.startY) && ParseInt(field[6], p.goalX) && ParseInt(field[7], p.goalY) &&
                        ParseDouble(field[8], p.optimal, p.decimals) && p.optimal >= 0.0;
        if (!ok) {
            error = At(name, lines.Number()) + "a field is not a number (or the optimum is negative)";
            out.clear();
            return false;
        }
        out.push_back(p);
    }
    return true;
}

bool GridMapFile::LoadMap(const std::string& path, GridMap& out, std::string& error) {
    std::string text;
    if (!ReadFile(path, text, error)) {
        // The parser never runs in this case, so the old contents are cleared here to keep the
        // rule that failure leaves an empty map.
        out = GridMap{};
        return false;
    }
    return ParseMap(text, path, out, error);
}

bool GridMapFile::LoadScenario(const std::string& path, std::vector<GridScenarioProblem>& out, std::string& error) {
    std::string text;
    if (!ReadFile(path, text, error)) {
        out.clear();
        return false;
    }
    return ParseScenario(text, path, out, error);
}

// Rows are flipped through NodeIndex: in a map 4 wide and 3 high, cell (1, 0) becomes node 2 * 4 +
// 1 = 9, in the far row. Look up cells with NodeIndex too, as y * width + x would hit the mirrored
// row. The graph's center and rotation are kept.
void GridMapFile::FillGraph(const GridMap& map, GridGraph& graph) {
    std::vector<bool> walkable(map.passable.size(), false);
    for (int y = 0; y < map.height; ++y)
        for (int x = 0; x < map.width; ++x) walkable[NodeIndex(map, x, y)] = map.Passable(x, y);
    // Must be set before SetWalkableGrid, which reads it while placing the nodes.
    graph.nodeSize = 1.0f;
    graph.SetWalkableGrid(map.width, map.height, walkable);
}

}  // namespace engine
