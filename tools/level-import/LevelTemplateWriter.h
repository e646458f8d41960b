#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "tools/level-import/LevelMap.h"

namespace Tamblewick {

// Builds the level template of a checked map: the root with its LevelController and the named groups the
// level construction expects. Counts outside the level guide's ranges become warnings of the map.
class LevelTemplateWriter {
public:
    using Json = nlohmann::ordered_json;

    explicit LevelTemplateWriter(LevelMap& map) : map_(map) {}
    Json Build();

    // Children of a root group of a template; 0 for a missing group.
    static int GroupCount(const Json& level, const std::string& group);

private:
    LevelMap& map_;
};

}  // namespace Tamblewick
