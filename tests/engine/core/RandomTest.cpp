// The engine generator: range bounds and seeded repeatability.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "engine/core/Random.h"
#include "support/EngineFixture.h"

namespace engine {
namespace {

// Samples the static Random functions in bulk and judges them by what comes out: the extremes
// reached, the mean, and whole sequences compared. The generator's state belongs to the running
// engine, so the last test restarts the engine to rewind it from the config's seed.
class RandomTest : public test::EngineFixture {};

TEST_F(RandomTest, IntegerRangesIncludeTheLowerBoundAndExcludeTheUpper) {
    struct Case {
        int min, max, lowest, highest;
    };
    const Case cases[] = {
        {0, 3, 0, 2}, {-20, 20, -20, 19}, {20, 60, 20, 59}, {5, 6, 5, 5}, {5, 5, 5, 5},  // empty range: the lower bound
        {7, 3, 7, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max));
        int lo = INT_MAX, hi = INT_MIN;
        // Exact extremes can be expected because the widest case has only 40 values, so 20000
        // draws practically cannot miss either end.
        for (int i = 0; i < 20000; ++i) {
            int v = Random::Range(c.min, c.max);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        EXPECT_EQ(lo, c.lowest);
        EXPECT_EQ(hi, c.highest);
    }
    // The widest range does not overflow.
    for (int i = 0; i < 1000; ++i) EXPECT_LT(Random::Range(INT_MIN, INT_MAX), INT_MAX);
}

TEST_F(RandomTest, FloatRangesStayWithinBothBounds) {
    struct Case {
        float min, max;
    };
    for (const Case& c : {Case{0, 1}, Case{-2.5f, 2.5f}, Case{3, 3}, Case{1, 0}}) {
        SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max));
        // Reversed bounds such as 1..0 are legal input, so they are sorted before checking.
        float lo = std::min(c.min, c.max), hi = std::max(c.min, c.max);
        double sum = 0;
        const int n = 20000;
        for (int i = 0; i < n; ++i) {
            float v = Random::Range(c.min, c.max);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
            sum += v;
        }
        // For -2.5..2.5 the mean may stray 0.1 from 0, about ten standard errors; for 3..3 only
        // the 1e-6 remains.
        EXPECT_NEAR(sum / n, (c.min + c.max) / 2.0, (hi - lo) * 0.02 + 1e-6) << "uniform, not stuck at one end";
    }
}

TEST_F(RandomTest, TheSameSeedRepeatsTheSequence) {
    // Mixes the three kinds of draw, 150 values in all; integers below 1000 convert to float
    // exactly, so sequences can be compared with ==.
    auto draw = [] {
        std::vector<float> out;
        for (int i = 0; i < 50; ++i) {
            out.push_back(static_cast<float>(Random::Range(0, 1000)));
            out.push_back(Random::Range(-1.0f, 1.0f));
            out.push_back(Random::value());
        }
        return out;
    };
    std::vector<float> first = draw();
    EngineConfig config = DefaultConfig();
    RestartEngine(config);
    EXPECT_EQ(draw(), first) << "an engine with the same seed draws the same numbers";
    config.seed = 2;
    RestartEngine(config);
    EXPECT_NE(draw(), first);
}

}  // namespace
}  // namespace engine
