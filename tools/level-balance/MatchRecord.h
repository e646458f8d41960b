#pragma once
#include <optional>
#include <string>

namespace Tamblewick {

// The fields of one `match:` line that a headless --start run prints when a match ends.
struct MatchRecord {
    int level = 0;  // the level index; -1 on the award level
    std::string type;
    std::string side;
    int seekers = 0;
    int caught = 0, total = 0;
    bool win = false;
    double simSeconds = 0;  // [s] of play, from the start to the end of the match

    // None unless the line is a complete match line.
    static std::optional<MatchRecord> Parse(const std::string& line);
};

}  // namespace Tamblewick
