/*
 * Files each match under a row for its level, side and seeker count, then turns the rows into
 * report lines. Add records at once the faults that a single match can show, while the rules on
 * win shares wait for Problems, which needs the whole row. Closing counts what Problems returns,
 * so the verdict and the printed faults agree. The reporting methods change nothing and can run in
 * any order once all matches are added.
 */
#include "tools/level-balance/BalanceTable.h"

#include <climits>
#include <cstdio>

namespace Tamblewick {

namespace {
constexpr double kLateSlack = 0.5;    // [s] frame steps past the level time that still count as its end
constexpr double kCatchSlack = 0.25;  // [s] a match that ended this much before the level time ended by a catch
constexpr double kShareSlack = 1e-9;  // 3 of 20 is 0.15 exactly, not a rounding over the limit

// INT_MAX puts negative levels behind the real ones in the ordered map; LevelOf turns it back into
// -1 for printing.
int SortLevel(int level) { return level < 0 ? INT_MAX : level; }
int LevelOf(int sorted) { return sorted == INT_MAX ? -1 : sorted; }

std::string Fixed(double v, const char* format) {
    char s[32];
    std::snprintf(s, sizeof s, format, v);
    return s;
}
}  // namespace

std::string BalanceTable::Label(const Key& k) {
    return "level=" + std::to_string(LevelOf(std::get<0>(k))) + " side=" + std::get<1>(k) +
           " seekers=" + std::to_string(std::get<2>(k));
}

void BalanceTable::Add(const Asked& asked, const std::optional<MatchRecord>& played, const std::string& missing) {
    // With no record, the asked values are the only key there is. The match still counts, and
    // without a win it weighs as a loss in the shares.
    if (!played) {
        Row& row = rows_[{SortLevel(asked.level), asked.side, asked.seekers}];
        ++row.matches;
        row.faults.push_back(missing.empty() ? "a match did not end within the level time" : missing);
        return;
    }
    const MatchRecord& m = *played;
    // The key comes from what was played, so a match on the wrong level or side lands in the row
    // of the game it really was.
    const Key key{SortLevel(m.level), m.side, m.seekers};
    Row& row = rows_[key];
    ++row.matches;
    if (m.level != asked.level || m.side != asked.side)
        row.faults.push_back("asked for level=" + std::to_string(asked.level) + " side=" + asked.side +
                             " seekers=" + std::to_string(asked.seekers) + ", the game played this");
    // A random seeker pick that lands on a named seeker is spent: the game plays with one seeker fewer.
    else if (m.seekers != asked.seekers) ++notes_[{key, asked.seekers}];
    // With a level time of 60 s, 60.5 still passes and 60.6 is a fault. Such a match stays in the
    // row's count but adds no win or catch.
    if (m.simSeconds > asked.levelTime + kLateSlack) {
        row.faults.push_back("a match ran " + Fixed(m.simSeconds, "%.1f") + " s, past the level time of " +
                             Fixed(asked.levelTime, "%.0f") + " s");
        return;
    }
    if (m.win) ++row.wins;
    // At 60 s, a match of 59.7 s counts as a catch, one of 59.8 s as played to the end.
    if (m.simSeconds < asked.levelTime - kCatchSlack) {
        ++row.catches;
        row.catchSeconds += m.simSeconds;
    }
}

std::vector<std::string> BalanceTable::Lines() const {
    std::vector<std::string> out;
    for (const auto& [key, row] : rows_) {
        const double win = row.matches ? static_cast<double>(row.wins) / row.matches : 0;
        const std::string mean = row.catches ? Fixed(row.catchSeconds / row.catches, "%.1f") : "-";
        out.push_back("balance: " + Label(key) + " matches=" + std::to_string(row.matches) +
                      " win=" + Fixed(win, "%.2f") + " mean_catch_s=" + mean);
    }
    return out;
}

std::vector<std::string> BalanceTable::Notes() const {
    std::vector<std::string> out;
    for (const auto& [note, count] : notes_)
        out.push_back("note: " + Label(note.first) + ": " + std::to_string(count) +
                      " of these asked for seekers=" + std::to_string(note.second));
    return out;
}

std::vector<std::string> BalanceTable::Problems() const {
    std::vector<std::string> out;
    for (const auto& [key, row] : rows_) {
        const std::string where = "broken: " + Label(key) + ": ";
        for (const auto& f : row.faults) out.push_back(where + f);
        // Faults of single matches are already out by now, so endsOnly_ skips just the share
        // rules.
        if (row.matches == 0 || endsOnly_) continue;
        const int losses = row.matches - row.wins;
        const double win = static_cast<double>(row.wins) / row.matches;
        const std::string of = " of " + std::to_string(row.matches);
        // The chain gives at most one share line per row. A row of one match always breaks one of
        // the first two rules. With a limit of 0.85, 17 wins of 20 pass and 18 (0.90) do not.
        if (row.wins == 0) out.push_back(where + "the player's side won none" + of);
        else if (losses == 0) out.push_back(where + "the player's side lost none" + of);
        else if (win > maxWin_ + kShareSlack)
            out.push_back(where + "the player's side won " + Fixed(win, "%.2f") + ", over the limit");
        else if (1 - win > maxWin_ + kShareSlack)
            out.push_back(where + "the computer's side won " + Fixed(1 - win, "%.2f") + ", over the limit");
    }
    return out;
}

std::string BalanceTable::Closing() const {
    int matches = 0;
    for (const auto& [key, row] : rows_) matches += row.matches;
    // Counts problem lines, not rows: one row can add several.
    const size_t broken = Problems().size();
    return std::string("balance: result=") + (broken ? "fail" : "pass") + " rows=" + std::to_string(rows_.size()) +
           " matches=" + std::to_string(matches) + " broken=" + std::to_string(broken);
}

}  // namespace Tamblewick
