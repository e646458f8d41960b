#pragma once
#include <string_view>
#include <vector>

#include "tools/level-import/LevelMap.h"

namespace Tamblewick {

// Reads a map's text: the "key: value" headers, then the grid rows (all of one width), every character
// from the legend. The first problem becomes the map's error.
class LevelMapReader {
public:
    explicit LevelMapReader(LevelMap& map) : map_(map) {}
    bool Read(std::string_view text);

private:
    bool ReadHeader(const std::vector<std::string_view>& lines, size_t& first);
    bool ReadGrid(const std::vector<std::string_view>& lines, size_t first);
    bool CheckCharacters();

    LevelMap& map_;
};

}  // namespace Tamblewick
