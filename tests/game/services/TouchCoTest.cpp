/*
 * Feeds lists of tap times to TouchCo::CountTap and checks which taps it answers with true.
 * Expected values are positions in the whole list, not within a burst.
 */
#include <gtest/gtest.h>

#include "game/services/TouchCo.h"

namespace Tamblewick::test {
namespace {

// Taps at the given game times (seconds) after a long quiet time; returns the 1-based taps that open.
std::vector<int> OpeningTaps(const std::vector<float>& times) {
    // CountTap carries its state from tap to tap in these two variables. Starting at -100 makes a
    // first tap at time 0 follow a long pause.
    int num = 0;
    float last = -100;
    std::vector<int> opened;
    for (size_t i = 0; i < times.size(); ++i)
        if (TouchCo::CountTap(num, last, times[i])) opened.push_back(static_cast<int>(i) + 1);
    return opened;
}

std::vector<float> Burst(float start, int taps, float gap) {
    std::vector<float> t;
    // The gaps used here (0.25, 0.5, 0.625) are exact in binary, so the times carry no rounding
    // and the 0.5 s limit is met exactly.
    for (int i = 0; i < taps; ++i) t.push_back(start + gap * static_cast<float>(i));
    return t;
}

TEST(TouchCoTest, TheNinthQuickTapOpensThePanelOncePerBurst) {
    EXPECT_EQ(OpeningTaps(Burst(0, 8, 0.25f)), std::vector<int>{});
    EXPECT_EQ(OpeningTaps(Burst(0, 9, 0.25f)), std::vector<int>{9});
    EXPECT_EQ(OpeningTaps(Burst(0, 14, 0.25f)), std::vector<int>{9}) << "later quick taps do not open it again";
    EXPECT_EQ(OpeningTaps(Burst(0, 9, 0.5f)), std::vector<int>{9}) << "a gap of exactly 0.5 s still counts as quick";
    EXPECT_EQ(OpeningTaps(Burst(0, 9, 0.625f)), std::vector<int>{}) << "every pause starts a new burst";
}

TEST(TouchCoTest, APauseStartsANewBurst) {
    std::vector<float> taps = Burst(0, 5, 0.25f);  // 5 quick taps, then a pause
    const auto second = Burst(10, 9, 0.25f);
    taps.insert(taps.end(), second.begin(), second.end());
    // The first five taps count for nothing after the pause: 5 + 9 = 14.
    EXPECT_EQ(OpeningTaps(taps), std::vector<int>{14});
    const auto third = Burst(20, 9, 0.25f);
    taps.insert(taps.end(), third.begin(), third.end());
    // The third burst starts afresh after tap 14, so its ninth tap is 14 + 9 = 23.
    EXPECT_EQ(OpeningTaps(taps), (std::vector<int>{14, 23}));
}

}  // namespace
}  // namespace Tamblewick::test
