#pragma once
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "tools/level-balance/MatchRecord.h"

namespace Tamblewick {

// Collects headless matches per level, side and seeker count, and judges them: the player's side must win
// some and lose some, neither side may win more than maxWin of them, and every match must end within the
// level time.
class BalanceTable {
public:
    // What one run was asked to play.
    struct Asked {
        int level = 0;  // -1: the award level
        std::string side;
        int seekers = 1;
        double levelTime = 60;  // [s]
    };

    // endsOnly: judge only that every match ends within the level time.
    explicit BalanceTable(double maxWin = 0.85, bool endsOnly = false) : maxWin_(maxWin), endsOnly_(endsOnly) {}

    // The first match the run printed, or none when the run's time ran out without one (why: `missing`).
    void Add(const Asked& asked, const std::optional<MatchRecord>& played, const std::string& missing = {});

    // "balance: level=5 side=hider seekers=1 matches=20 win=0.55 mean_catch_s=31.2", by level (award last),
    // side and seeker count. mean_catch_s: mean simulated seconds of play of the matches that a catch ended
    // before the level time (the player's capture, or the last hider caught); "-" when none did.
    std::vector<std::string> Lines() const;
    // Matches the game played with another seeker count than asked, counted per row: not a fault.
    std::vector<std::string> Notes() const;
    // One line per broken rule.
    std::vector<std::string> Problems() const;
    // "balance: result=pass rows=N matches=M broken=0" (result=fail when any rule breaks).
    std::string Closing() const;
    bool Passed() const { return Problems().empty(); }

private:
    struct Row {
        int matches = 0, wins = 0, catches = 0;
        double catchSeconds = 0;
        std::vector<std::string> faults;  // matches that broke a rule on their own
    };
    using Key = std::tuple<int, std::string, int>;  // level (award sorted last), side, seekers

    static std::string Label(const Key& k);

    double maxWin_;
    bool endsOnly_;
    std::map<Key, Row> rows_;
    std::map<std::pair<Key, int>, int> notes_;  // (row, seekers asked) -> matches
};

}  // namespace Tamblewick
