/*
 * Feeds matches to a BalanceTable and checks the report it gives. MatchRecord::Parse turns one
 * text line into a record or refuses it; the table tests skip that step and build their records
 * directly. Add takes what was asked for (level, side, seekers, level time) beside what was
 * played, or nullopt when no result came. Lines, Notes, Problems, Passed and Closing all read what
 * Add has gathered so far, so they can be asked between two Adds.
 */
#include "tools/level-balance/BalanceTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tamblewick {
namespace {

// The catch count stays at 1 of 5 whether the match is won or lost. The table has to tell how a
// match ended from side and win: a seeker's win still counts as a catch here.
MatchRecord Played(int level, const std::string& side, int seekers, bool win, double sim) {
    return {level, "Normal", side, seekers, 1, 5, win, sim};
}

// Every line gets its own line end, so expected texts need one after the last line too.
std::string Joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\n";
    return s;
}

TEST(MatchRecordTest, ReadsTheGamesLineAndRefusesBrokenOnes) {
    const auto m = MatchRecord::Parse(
        "match: level=5 type=Boss side=hider seekers=1 caught=3/6 result=win gold=40 keys=0 sim_s=61.2 speed=350");
    // Stops the test when the line was refused, since the checks below dereference m.
    ASSERT_TRUE(m);
    EXPECT_EQ(m->level, 5);
    EXPECT_EQ(m->type, "Boss");
    EXPECT_EQ(m->side, "hider");
    EXPECT_EQ(m->seekers, 1);
    EXPECT_EQ(m->caught, 3);
    EXPECT_EQ(m->total, 6);
    EXPECT_TRUE(m->win);
    EXPECT_DOUBLE_EQ(m->simSeconds, 61.2);
    // The award level's number is negative, so the sign must survive. This line also leaves out
    // gold, keys and speed, which a record can do without.
    EXPECT_EQ(
        MatchRecord::Parse("match: level=-1 type=Award side=hider seekers=1 caught=0/4 result=lose sim_s=20.0")->level,
        -1);
    // From the fourth line on a single field is wrong: an unknown result, a level that is no
    // number, an unknown side, a catch count without its total.
    for (const char* bad : {"", "autoplay: start", "match: level=5 side=hider freeze",
                            "match: level=5 type=Normal side=hider seekers=1 caught=3/6 result=draw sim_s=1",
                            "match: level=x type=Normal side=hider seekers=1 caught=3/6 result=win sim_s=1",
                            "match: level=5 type=Normal side=both seekers=1 caught=3/6 result=win sim_s=1",
                            "match: level=5 type=Normal side=hider seekers=1 caught=3 result=win sim_s=1"})
        EXPECT_FALSE(MatchRecord::Parse(bad)) << bad;
}

// Twenty matches with `wins` won by the player's side.
struct WinCase {
    int wins;
    bool passes;
    const char* problem;
};

TEST(BalanceTableTest, JudgesTheShareOfWinsOfEachSide) {
    // The limit holds for both sides and includes its own value: 17 of 20 is 0.85 and passes, 18
    // of 20 is 0.90 and fails. Likewise 3 wins leave the computer 0.85, while 1 win leaves it
    // 0.95. A side that takes all 20 gets its own wording.
    const WinCase cases[] = {
        {0, false, "won none of 20"},
        {1, false, "computer's side won 0.95"},
        {3, true, ""},
        {10, true, ""},
        {17, true, ""},
        {18, false, "player's side won 0.90"},
        {20, false, "lost none of 20"},
    };
    for (const WinCase& c : cases) {
        BalanceTable t;
        for (int i = 0; i < 20; ++i) t.Add({3, "seeker", 2, 60}, Played(3, "seeker", 2, i < c.wins, 30));
        EXPECT_EQ(t.Passed(), c.passes) << c.wins;
        const std::string problems = Joined(t.Problems());
        if (*c.problem) EXPECT_NE(problems.find(c.problem), std::string::npos) << problems;
        // A row gives one problem at most here: with 0 wins the computer's share of 1.00 is not
        // reported a second time.
        EXPECT_EQ(t.Problems().size(), c.passes ? 0u : 1u) << problems;
    }
}

TEST(BalanceTableTest, LinesPerLevelSideAndCountWithTheAwardLevelLast) {
    BalanceTable t;
    // Two ended by a catch (12 s and 20 s), one by the time.
    t.Add({-1, "hider", 1, 20}, MatchRecord{-1, "Award", "hider", 1, 0, 4, true, 20.0});
    t.Add({-1, "hider", 1, 20}, MatchRecord{-1, "Award", "hider", 1, 4, 4, false, 12.0});
    t.Add({10, "hider", 1, 60}, Played(10, "hider", 1, true, 60.0));
    t.Add({2, "seeker", 1, 60}, Played(2, "seeker", 1, true, 12.0));
    t.Add({2, "seeker", 1, 60}, Played(2, "seeker", 1, false, 60.0));
    t.Add({2, "hider", 2, 60}, Played(2, "hider", 2, false, 20.0));
    t.Add({2, "hider", 2, 60}, Played(2, "hider", 2, true, 60.0));
    // Rows come by level as a number (2 before 10), then side, whatever the order of adding. The
    // mean takes only matches ended by a catch, which is a loss for a hider and a win for a
    // seeker: level 2 as seeker averages 12.0 and leaves out the lost 60 s. Without a catch it
    // prints "-".
    EXPECT_EQ(Joined(t.Lines()),
              "balance: level=2 side=hider seekers=2 matches=2 win=0.50 mean_catch_s=20.0\n"
              "balance: level=2 side=seeker seekers=1 matches=2 win=0.50 mean_catch_s=12.0\n"
              "balance: level=10 side=hider seekers=1 matches=1 win=1.00 mean_catch_s=-\n"
              "balance: level=-1 side=hider seekers=1 matches=2 win=0.50 mean_catch_s=12.0\n");
    EXPECT_FALSE(t.Passed());  // level 10 never lost
    EXPECT_EQ(t.Closing(), "balance: result=fail rows=4 matches=7 broken=1");
}

TEST(BalanceTableTest, AMatchThatDoesNotEndInTimeOrIsPlayedOtherwiseBreaksTheLevel) {
    BalanceTable t;
    for (int i = 0; i < 10; ++i) t.Add({1, "hider", 1, 60}, Played(1, "hider", 1, i % 2 == 0, 40));
    // Copies taken at 5 wins of 10, so each variant differs from a passing table by its one added
    // match.
    BalanceTable frozen = t, late = t, other = t;
    EXPECT_TRUE(t.Passed()) << Joined(t.Problems());
    EXPECT_EQ(t.Closing(), "balance: result=pass rows=1 matches=10 broken=0");

    // A match without a record still counts, which makes 11 matches below.
    frozen.Add({1, "hider", 1, 60}, std::nullopt);
    late.Add({1, "hider", 1, 60}, Played(1, "hider", 1, true, 75.0));
    // Asked to seek, the game played a hider.
    other.Add({1, "seeker", 1, 60}, Played(1, "hider", 1, true, 30.0));
    // Judging only the ends, a one-sided level passes and a frozen match still fails.
    BalanceTable ends(0.85, true);
    ends.Add({1, "hider", 1, 60}, Played(1, "hider", 1, true, 60.0));
    EXPECT_TRUE(ends.Passed());
    ends.Add({1, "hider", 1, 60}, std::nullopt);
    EXPECT_FALSE(ends.Passed());
    for (const BalanceTable* b : {&frozen, &late, &other}) {
        EXPECT_FALSE(b->Passed());
        ASSERT_EQ(b->Problems().size(), 1u) << Joined(b->Problems());
        EXPECT_NE(b->Closing().find("matches=11 broken=1"), std::string::npos) << b->Closing();
    }
    EXPECT_NE(frozen.Problems()[0].find("did not end within the level time"), std::string::npos);
    EXPECT_NE(late.Problems()[0].find("past the level time"), std::string::npos);
    // The message names the request, not the hider that was played.
    EXPECT_NE(other.Problems()[0].find("asked for level=1 side=seeker seekers=1"), std::string::npos);
    // The late match is no win: the row stays 5 of 11.
    EXPECT_NE(Joined(late.Lines()).find("matches=11 win=0.45"), std::string::npos) << Joined(late.Lines());
}

TEST(BalanceTableTest, ASpentSeekerPickIsCountedWithWhatWasPlayedAndNoted) {
    BalanceTable t;
    // Unlike a wrong side, fewer seekers than asked for is no problem in itself: the second match
    // joins the row of one seeker, giving 1 win of 2, and only leaves a note.
    t.Add({7, "hider", 2, 60}, Played(7, "hider", 2, true, 60));
    t.Add({7, "hider", 2, 60}, Played(7, "hider", 1, false, 20));
    t.Add({7, "hider", 1, 60}, Played(7, "hider", 1, true, 60));
    EXPECT_EQ(Joined(t.Lines()),
              "balance: level=7 side=hider seekers=1 matches=2 win=0.50 mean_catch_s=20.0\n"
              "balance: level=7 side=hider seekers=2 matches=1 win=1.00 mean_catch_s=-\n");
    EXPECT_EQ(Joined(t.Notes()), "note: level=7 side=hider seekers=1: 1 of these asked for seekers=2\n");
    EXPECT_EQ(t.Problems().size(), 1u);  // only the row of two that never lost
}

}  // namespace
}  // namespace Tamblewick
