/*
 * Checks how InitAllRoleType splits a level's characters into seekers and hiders, and what follows
 * from the split: the hider total, the sign slots, the names and the invisibility items. A shared
 * fixture builds a level from a list of object names, and both parameterised suites derive from it
 * to reuse its helpers. The tests build the level, hand out the roles and then read the two side
 * lists, which must agree with each character's own side. Where a random pick matters, the test
 * runs over fixed seeds, so a failing seed can be replayed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/core/Random.h"
#include "game/characters/AIContrller.h"
#include "game/characters/PlayerContrller.h"
#include "game/core/LevelDataResultEntity.h"
#include "game/flow/GameFixture.h"

namespace Tamblewick::test {
namespace {

class LevelRolesTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        MakeGame();
    }
    // The order of people matters: aiControllers follows it with the player left out, and tests
    // index into that list. The extra text is pasted directly behind the people JSON, so it has to
    // bring its own leading comma.
    LevelController* BuildWith(const std::vector<std::string>& people, const std::string& extra = "") {
        std::vector<std::string> children;
        for (const auto& n : people) children.push_back(Named(n));
        return Build("Level", LevelJson(People(children) + extra), Cfg(3, 2));
    }
    static bool Contains(const std::vector<engine::Ref<RoleController>>& list, const RoleController* r) {
        return std::any_of(list.begin(), list.end(), [&](const auto& x) { return x.get() == r; });
    }
    // Every character is on exactly one side, and the lists agree with the characters' sides.
    static void ExpectConsistentSides(LevelController* level) {
        // The player is not part of aiControllers and has to be added by hand, or its side would
        // go unchecked.
        std::vector<RoleController*> all{level->PlayerContrller()};
        for (auto& ai : level->aiControllers) all.push_back(ai.get());
        for (RoleController* r : all) {
            const bool seeks = Contains(level->seekers, r);
            // Comparing the two lookups for inequality is an exclusive or: it fails for a
            // character in both lists as well as for one in neither.
            EXPECT_NE(seeks, Contains(level->peopleCtlers, r)) << r->gameObject()->name;
            EXPECT_EQ(r->RolePlayType(), seeks ? RolePlayType::Seeker : RolePlayType::People) << r->gameObject()->name;
        }
        EXPECT_EQ(level->LevelDataResultEntity()->TotalNum, static_cast<int>(level->peopleCtlers.size()));
    }
};

TEST_F(LevelRolesTest, SeekingPlayerWithOneSeekerLeavesEveryAIHidingAndNoInvisibility) {
    gm->IsDebug = true;  // the debug switch keeps invisibility items: the seeker side empties them anyway
    LevelController* level = BuildWith({"Player", "Seeker", "A", "B"}, "," + PlainGroup("InvisibleObjs", 3));
    ASSERT_NE(level, nullptr);
    // Without three active items beforehand, the count of zero after the roles are handed out
    // would prove nothing.
    ASSERT_EQ(ActiveIn(level, "InvisibleObjs"), 3);

    level->InitAllRoleType(true, 1);
    EXPECT_TRUE(level->PlayerIsSeeker());
    ASSERT_EQ(level->seekers.size(), 1u);
    EXPECT_EQ(level->seekers[0].get(), level->PlayerContrller());
    ASSERT_EQ(level->peopleCtlers.size(), 3u);
    // The hiders keep the order of aiControllers. The object named "Seeker" is among them, because
    // the player has taken the only seeker place.
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(level->peopleCtlers[i].get(), level->aiControllers[i].get()) << i;
    EXPECT_EQ(ActiveIn(level, "InvisibleObjs"), 0);
    ExpectConsistentSides(level);
}

TEST_F(LevelRolesTest, TwoSeekersWithADesignatedOneDrawTheRandomPickOverAllAIs) {
    std::set<int> seekerCounts;
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        engine::Random::InitState(seed);
        LevelController* level = BuildWith({"A", "Player", "Seeker", "B"});
        ASSERT_NE(level, nullptr);
        level->InitAllRoleType(false, 2);
        // "Seeker" is third in the people list but has index 1 here, since the player before it is
        // not counted.
        AIContrller* designated = level->aiControllers[1].get();
        ASSERT_EQ(designated->gameObject()->name, "Seeker");

        ASSERT_FALSE(level->seekers.empty());
        EXPECT_EQ(level->seekers[0].get(), designated);
        EXPECT_TRUE(level->SeekerNum() == 1 || level->SeekerNum() == 2) << level->SeekerNum();
        seekerCounts.insert(level->SeekerNum());
        // A hiding player heads the hider list, although "A" stands before it in the level.
        EXPECT_EQ(level->peopleCtlers.front().get(), level->PlayerContrller());
        ExpectConsistentSides(level);

        // Every AI gets a name of its own.
        std::set<std::string> names;
        // The set merges equal names, so three entries for three AIs mean that no name was given
        // twice.
        for (auto& ai : level->aiControllers) names.insert(ai->RoleName());
        EXPECT_EQ(names.size(), 3u);
        EXPECT_FALSE(names.count(""));
    }
    // A pick that lands on the designated seeker is spent: some seeds give one seeker, others two.
    EXPECT_EQ(seekerCounts, (std::set<int>{1, 2}));
}

struct SignCase {
    const char* name;
    std::vector<std::string> people;
    LevelType type;
    bool isSeeker;
    // The number asked for, not always the number that results: a random pick can be spent on the
    // designated seeker.
    int seekerNum;
};

class SeekerSignTest : public LevelRolesTest, public ::testing::WithParamInterface<SignCase> {};

// Sign slot j belongs to the seeker at position j, the boss and a seeking player counted.
TEST_P(SeekerSignTest, AISeekerAtPositionJGetsSlotJ) {
    const SignCase c = GetParam();
    gm->LevelType = c.type;
    for (uint64_t seed = 1; seed <= 4; ++seed) {
        SCOPED_TRACE(seed);
        engine::Random::InitState(seed);
        LevelController* level = BuildWith(c.people);
        ASSERT_NE(level, nullptr);
        level->InitAllRoleType(c.isSeeker, c.seekerNum);
        ASSERT_GE(level->SeekerNum(), 1);

        int signed_ = 0;
        for (size_t j = 0; j < level->seekers.size(); ++j) {
            auto* ai = dynamic_cast<AIContrller*>(level->seekers[j].get());
            // A seeking player fails the cast and is skipped, but j still advances. With the
            // player at position 0, the AI at position 1 is therefore checked against slot 1, not
            // slot 0.
            if (!ai) continue;
            EXPECT_EQ(ai->WarnSignRect(), ui->warnSigns[j].get()) << j;
            EXPECT_EQ(ai->SeekerSignRect(), ui->SeekerSigns[j].get()) << j;
            ++signed_;
        }
        // Guards against the loop passing without having compared a sign: two seekers with the
        // player among them must leave exactly one AI checked.
        EXPECT_EQ(signed_, level->SeekerNum() - (c.isSeeker ? 1 : 0));
        for (auto& hider : level->peopleCtlers)
            if (auto* ai = dynamic_cast<AIContrller*>(hider.get())) {
                EXPECT_EQ(ai->WarnSignRect(), nullptr);
                EXPECT_EQ(ai->SeekerSignRect(), nullptr);
            }
    }
}

// The lambda makes each case's name part of the test name, so names must be unique and use only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, SeekerSignTest,
    ::testing::Values(SignCase{"PlayerSeeksFirst", {"A", "B", "Player", "C"}, LevelType::Normal, true, 2},
                      SignCase{"DesignatedThenRandom", {"Player", "A", "B", "Seeker"}, LevelType::Normal, false, 2},
                      SignCase{"TwoDesignated", {"Seeker", "Player", "A", "Seeker"}, LevelType::Normal, false, 2},
                      SignCase{"Boss", {"Player", "A", "B", "C"}, LevelType::Boss, false, 1}),
    [](const ::testing::TestParamInfo<SignCase>& info) { return std::string(info.param.name); });

struct TotalCase {
    bool isSeeker;
    int seekerNum;
    // Five characters less the seekers: 5 - 1 = 4 and 5 - 2 = 3, whichever side the player is on.
    int hiders;
};

class HiderTotalTest : public LevelRolesTest, public ::testing::WithParamInterface<TotalCase> {};

TEST_P(HiderTotalTest, TotalCountsThePlayerOnlyWhenHiding) {
    const TotalCase c = GetParam();
    LevelController* level = BuildWith({"Player", "A", "B", "C", "D"});
    ASSERT_NE(level, nullptr);
    level->InitAllRoleType(c.isSeeker, c.seekerNum);
    EXPECT_EQ(level->LevelDataResultEntity()->TotalNum, c.hiders);
    EXPECT_EQ(ui->peopleTotalNum, c.hiders);
    EXPECT_EQ(Contains(level->peopleCtlers, level->PlayerContrller()), !c.isSeeker);
    // The count can be exact here, as no character is called "Seeker" and so no pick can be spent
    // on a designated one.
    EXPECT_EQ(level->SeekerNum(), c.seekerNum);
    ExpectConsistentSides(level);
}

INSTANTIATE_TEST_SUITE_P(Cases, HiderTotalTest,
                         ::testing::Values(TotalCase{true, 1, 4}, TotalCase{true, 2, 3}, TotalCase{false, 1, 4},
                                           TotalCase{false, 2, 3}));

}  // namespace
}  // namespace Tamblewick::test
