/*
 * Reads one line of key=value words into a record, or gives none when a needed field is absent or
 * malformed. The words go into a map first, so their order is free and unknown keys are ignored.
 */
#include "tools/level-balance/MatchRecord.h"

#include <cstdlib>
#include <map>
#include <sstream>

namespace Tamblewick {

namespace {
bool Whole(const std::string& s, int& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, 10);
    if (*end) return false;
    out = static_cast<int>(v);
    return true;
}
}  // namespace

std::optional<MatchRecord> MatchRecord::Parse(const std::string& line) {
    std::istringstream in(line);
    std::string word;
    if (!(in >> word) || word != "match:") return std::nullopt;
    std::map<std::string, std::string> f;
    while (in >> word) {
        const auto eq = word.find('=');
        if (eq == std::string::npos) return std::nullopt;
        // Splits at the first '=', so a value may hold more of them; a repeated key keeps its last
        // value.
        f[word.substr(0, eq)] = word.substr(eq + 1);
    }
    MatchRecord m;
    // operator[] makes an absent key an empty string, which the checks below refuse. Map
    // references stay valid while later lookups insert.
    const std::string& caught = f["caught"];
    const auto slash = caught.find('/');
    if (slash == std::string::npos || !Whole(caught.substr(0, slash), m.caught) ||
        !Whole(caught.substr(slash + 1), m.total))
        return std::nullopt;
    if (!Whole(f["level"], m.level) || !Whole(f["seekers"], m.seekers)) return std::nullopt;
    m.type = f["type"];
    m.side = f["side"];
    if (m.type.empty() || (m.side != "hider" && m.side != "seeker")) return std::nullopt;
    const std::string& result = f["result"];
    if (result != "win" && result != "lose") return std::nullopt;
    m.win = result == "win";
    const std::string& sim = f["sim_s"];
    char* end = nullptr;
    m.simSeconds = std::strtod(sim.c_str(), &end);
    // An empty string needs its own test, since strtod would leave *end at the terminator and pass
    // it as 0.
    if (sim.empty() || *end) return std::nullopt;
    return m;
}

}  // namespace Tamblewick
