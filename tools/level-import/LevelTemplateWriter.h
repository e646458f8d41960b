#pragma once
#include <cstddef>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "tools/level-import/LevelMap.h"

namespace Tamblewick {

class CellMerger;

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
    // What single cells stand for: scan markers, characters (player, seekers, hiders), items, teleport pairs.
    struct CellObjects {
        Json scans = Json::array(), people = Json::array(), teleports = Json::array();
        std::map<std::string, Json> items;  // by group name
    };
    CellObjects GatherCells() const;
    Json Doors() const;
    Json Pools(const CellMerger& merger) const;
    Json Walls(const CellMerger& merger) const;  // walls by height, then the slopes
    Json Slope(size_t index) const;
    Json Floors(const CellMerger& merger) const;
    Json PathGraph() const;
    // The level guide's ranges; outside them the level still builds, with a warning.
    void WarnOutsideGuide(const Json& level);
    // Root-local centre of a cell rectangle.
    double RectX(const LevelMap::Rect& q) const;
    double RectZ(const LevelMap::Rect& q) const;

    LevelMap& map_;
};

}  // namespace Tamblewick
