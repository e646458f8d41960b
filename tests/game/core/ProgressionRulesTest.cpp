/*
 * Checks the rules that decide what a player meets and wins from level to level: keys, special
 * items, the key chest, names, boss levels and the skin bar. LevelItemRules gets all it needs as
 * arguments, while the DataManager tests build a manager first and call InitPlayerData before
 * touching keys, levels or skins. Random results are drawn repeatedly and judged by what all of
 * them share or by the set they form.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "game/core/CoreFixture.h"
#include "game/core/LevelItemRules.h"

namespace Tamblewick::test {
namespace {

class ProgressionRulesTest : public CoreFixture {};

// Found items are passed as ints, while candidates and choices come back as ItemType.
constexpr int kKey = static_cast<int>(ItemType::Key);
constexpr int kAcc = static_cast<int>(ItemType::Accelerate);
constexpr int kInv = static_cast<int>(ItemType::Invisible);
constexpr int kThrough = static_cast<int>(ItemType::Through);

TEST_F(ProgressionRulesTest, APatternRepeatsWithItsOwnLength) {
    std::vector<int> keyLevels;
    // The order is taken modulo the pattern's length. In "001" the 1 is at position 2, so orders
    // 2, 5 and 8 offer a key.
    for (int order = 0; order < 10; ++order)
        if (LevelItemRules::OffersKey("001", order, {})) keyLevels.push_back(order);
    EXPECT_EQ(keyLevels, (std::vector<int>{2, 5, 8}));
    EXPECT_FALSE(LevelItemRules::PatternSaysYes("", 0)) << "an empty pattern says no";
    EXPECT_FALSE(LevelItemRules::PatternSaysYes("1", -1)) << "the award level is not patterned";
    EXPECT_FALSE(LevelItemRules::PatternSaysYes("2", 0)) << "only the digit 1 means yes";
}

TEST_F(ProgressionRulesTest, AKeyFoundAtALevelIndexIsNotOfferedAgainThere) {
    // The pattern "1" agrees to every order from 0 up, so only the found list decides here.
    // Accelerate in that list does not hold back the key.
    EXPECT_FALSE(LevelItemRules::OffersKey("1", 4, {kAcc, kKey}));
    EXPECT_TRUE(LevelItemRules::OffersKey("1", 4, {kAcc}));
    EXPECT_TRUE(LevelItemRules::OffersKey("01", 5, {})) << "the next index starts with nothing found";
    // 6 % 2 is 0, the "0" of the pattern, so there is no key although none was found. Order 5
    // falls on the "1".
    EXPECT_FALSE(LevelItemRules::OffersKey("01", 6, {}));
}

TEST_F(ProgressionRulesTest, SpecialItemsSkipWhatWasFoundButTeleportAlwaysStays) {
    struct Case {
        std::vector<int> found;
        std::vector<ItemType> candidates;
    };
    // Vectors are compared element by element, so the order of the candidates counts too.
    const Case cases[] = {
        {{}, {ItemType::Accelerate, ItemType::Invisible, ItemType::Through, ItemType::Teleport}},
        {{kAcc, kInv}, {ItemType::Through, ItemType::Teleport}},
        {{kAcc, kInv, kThrough}, {ItemType::Teleport}},
    };
    for (const Case& c : cases) EXPECT_EQ(LevelItemRules::SpecialItemCandidates(c.found), c.candidates);

    std::set<ItemType> chosen;
    // Two candidates are left. If they are equally likely, 100 draws miss one of them with a
    // chance of 2^-99.
    for (int i = 0; i < 100; ++i) chosen.insert(LevelItemRules::ChooseSpecialItem("1", 0, {kAcc, kInv}));
    EXPECT_EQ(chosen, (std::set<ItemType>{ItemType::Through, ItemType::Teleport}));
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(LevelItemRules::ChooseSpecialItem("1", 3, {kAcc, kInv, kThrough}), ItemType::Teleport);
    // 1 % 2 is 1, the "0" of "10". None is the answer when the pattern refuses, whatever
    // candidates there are.
    EXPECT_EQ(LevelItemRules::ChooseSpecialItem("10", 1, {}), ItemType::None);
}

TEST_F(ProgressionRulesTest, TheKeyChestOpensWithEnoughKeysAndHidesOneSkinBox) {
    DataManager* data = MakeManagers();
    data->InitPlayerData();
    // UpdateKey adds to the count: 2 keys fall short of the 3 needed and give no boxes, one more
    // is enough.
    data->KeyRewardCons = 3;
    data->KeyRewardList = {20, 30, 50};
    data->UpdateKey(2);
    EXPECT_FALSE(data->CanKeyBox().has_value());
    data->UpdateKey(1);
    // Asking costs nothing: twenty calls in a row succeed with the same keys. The repeats also
    // cover the random layout.
    for (int round = 0; round < 20; ++round) {
        const auto boxes = data->CanKeyBox();
        ASSERT_TRUE(boxes.has_value());
        ASSERT_EQ(boxes->size(), 9u);
        EXPECT_EQ(std::count(boxes->begin(), boxes->end(), -1), 1);
        // -1 marks the skin box; other values are indices into the three entries of KeyRewardList.
        for (int b : *boxes) EXPECT_TRUE(b == -1 || (b >= 0 && b < 3)) << b;
    }
}

TEST_F(ProgressionRulesTest, NamesAreDistinctAndInTheDebugLanguage) {
    DataManager* data = MakeManagers();
    std::vector<NameCfg> names;
    for (int i = 0; i < 10; ++i) names.push_back({i, "名" + std::to_string(i), "Name" + std::to_string(i)});
    data->SetNameCfg(names);
    const auto english = data->GetNameArrayByNum(4, false);
    ASSERT_EQ(english.size(), 4u);
    EXPECT_EQ(std::set<std::string>(english.begin(), english.end()).size(), 4u);
    for (const auto& n : english) EXPECT_EQ(n.rfind("Name", 0), 0u) << n;
    // Drawing all 10 of 10 names leaves no spare, so a single repeat would shrink the set.
    const auto chinese = data->GetNameArrayByNum(10, true);
    EXPECT_EQ(std::set<std::string>(chinese.begin(), chinese.end()).size(), 10u);
    for (const auto& n : chinese) EXPECT_EQ(n.rfind("名", 0), 0u) << n;
}

TEST_F(ProgressionRulesTest, BossLevelsAreEveryBossLevelthShownLevel) {
    DataManager* data = MakeManagers();
    data->BossLevel = 5;
    std::vector<int> shownBossLevels;
    // Indices count from 0 and shown levels from 1. With BossLevel 5, index 4 is shown as 5 and is
    // the first boss level.
    for (int index = 0; index < 20; ++index)
        if (data->IsBossLevel(index)) shownBossLevels.push_back(index + 1);
    EXPECT_EQ(shownBossLevels, (std::vector<int>{5, 10, 15, 20}));
    // Leaving the ordinary level shown as 4 (index 3): the next index is a boss level.
    EXPECT_TRUE(data->IsBossLevel(3 + 1));
}

TEST_F(ProgressionRulesTest, AWonLevelIndexAdvancesTheSkinBarOnce) {
    DataManager* data = MakeManagers();
    data->InitPlayerData();
    data->SetLevel(6);
    EXPECT_EQ(data->AdvanceSkinProgress(), std::optional<int>(2));  // step 7, bar 7 % 5
    // The step is the won index plus one, 6 + 1, which is how a second call at index 6 can find
    // nothing left to advance.
    EXPECT_EQ(data->PlayerData.LevelSkinStep, 7);
    EXPECT_EQ(data->AdvanceSkinProgress(), std::nullopt) << "a replay of the won index";
    // Moves to an index not yet counted, so the nullopt below comes from the owned skins and not
    // from a replay.
    data->NextLevel();
    data->AddSkin(5);
    data->AddSkin(6);
    EXPECT_EQ(data->AdvanceSkinProgress(), std::nullopt) << "no good skin left to win";
    EXPECT_EQ(data->PlayerData.LevelSkinStep, 7);
}

}  // namespace
}  // namespace Tamblewick::test
