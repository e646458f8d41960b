#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/level-import/LevelMap.h"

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
//
// The work is done by LevelMapReader (text to grid), LevelMapChecker (refusals and
// warnings), CellMerger (cells to boxes), LevelTemplateWriter (the groups) and
// TemplateFormatter (the file text).
class LevelMapImporter {
public:
    using Json = nlohmann::ordered_json;

    bool Load(std::string_view text, const std::string& file);
    bool LoadFile(const std::filesystem::path& path);

    const std::string& Error() const { return map_.error; }
    const std::vector<std::string>& Warnings() const { return map_.warnings; }
    const std::string& Name() const { return map_.name; }
    // The template; valid after a successful Load.
    const Json& Template() const { return template_; }
    // Children of a root group of the template; 0 for a missing group.
    int GroupCount(const std::string& group) const;
    // One line of sizes and counts, for comparing maps side by side.
    std::string ReportLine() const;

    // The template as text: groups spread over lines, one line per leaf object.
    static std::string Format(const Json& node);

private:
    LevelMap map_;
    Json template_;
};

}  // namespace Tamblewick
