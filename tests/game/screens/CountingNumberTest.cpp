/*
 * Checks how a number label counts up to a new value. The first test feeds times straight into the
 * curves that ChangeTypeBase::Create returns and compares whole numbers. The others put a
 * CountingNumber beside a Text, call ChangeTo, step the frames and read the label. There, only a
 * rise takes time; a first value or a fall shows at once.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/core/CoreFixture.h"
#include "game/screens/ChangeTypeBase.h"
#include "game/screens/CountingNumber.h"

namespace Tamblewick::test {
namespace {

// The expected number is the growth since start, not the value shown: Linear from 100 to 130 is 15
// at half time. Easein squares the elapsed share, so 10 × 0.25 = 2.5 gives 2; Easeout gives 10 ×
// 0.75 = 7.5, cut to 7.
TEST(ChangeTypeTest, CurvesTruncateTowardZero) {
    struct Case {
        ChangeType type;
        int start, target;
        float duration, t;
        int expected;
    };
    const Case cases[] = {
        {ChangeType::Linear, 0, 10, 1, 0.5f, 5},       {ChangeType::Easein, 0, 10, 1, 0.5f, 2},
        {ChangeType::Easeout, 0, 10, 1, 0.5f, 7},      {ChangeType::Linear, 100, 130, 0.5f, 0.25f, 15},
        {ChangeType::Easein, 100, 160, 0.4f, 0.1f, 3}, {ChangeType::Easeout, 0, 10, 1, 1.0f, 10},
        {ChangeType::Linear, 0, 10, 1, 0.0f, 0},       {ChangeType::Easein, 0, 7, 1, 0.99f, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        SCOPED_TRACE(c.t);
        auto curve = ChangeTypeBase::Create(c.type, c.start, c.target, c.duration);
        ASSERT_NE(curve, nullptr);
        EXPECT_EQ(curve->ChangeText(c.t), c.expected);
    }
    // The value 3 lies outside the known curve types and must yield null rather than a default
    // curve.
    EXPECT_EQ(ChangeTypeBase::Create(static_cast<ChangeType>(3), 0, 1, 1), nullptr);
}

class CountingNumberTest : public CoreFixture {
protected:
    // Puts the Text on the object before the counter that writes to it. Each call points label at
    // the newest one.
    CountingNumber* Make(ChangeType type) {
        engine::GameObject* go = engine::GameObject::Create("Gold");
        label = go->AddComponent<engine::Text>();
        CountingNumber* n = go->AddComponent<CountingNumber>();
        n->changeType = type;
        return n;
    }
    engine::Text* label = nullptr;
};

TEST_F(CountingNumberTest, FirstValueShowsAtOnceThenRisesCountAndFallsJump) {
    CountingNumber* n = Make(ChangeType::Linear);
    n->ChangeTo(100);
    EXPECT_FALSE(n->isCounting());
    EXPECT_EQ(label->text, "100");
    struct Case {
        int target;
        float duration;  // 0: shown at once
    };
    // Durations belong to the rise from 100, so each rising case ends by jumping back there. The
    // fall to 50 does not, and must stay last.
    const Case cases[] = {{103, 0.3f}, {130, 0.5f}, {160, 0.4f}, {400, 1.5f}, {50, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        n->ChangeTo(c.target);
        EXPECT_EQ(n->isCounting(), c.duration > 0);
        if (c.duration > 0) {
            EXPECT_FLOAT_EQ(n->duration(), c.duration);
            EXPECT_EQ(label->text, "100") << "nothing moves before the next frame";
            StepSeconds(c.duration / 2);
            // Even the smallest rise shows a step between: half of 3 is 1.5, cut to 1, so the
            // label reads about 101.
            const int mid = std::stoi(label->text);
            EXPECT_GT(mid, 100);
            EXPECT_LT(mid, c.target);
            // The extra 0.05 s carries the count past its end even if the frame steps do not add
            // up exactly.
            StepSeconds(c.duration / 2 + 0.05f);
            EXPECT_FALSE(n->isCounting());
        }
        EXPECT_EQ(label->text, std::to_string(c.target));
        if (c.target > 100) {
            n->ChangeTo(100);  // back down: at once
            EXPECT_FALSE(n->isCounting());
            EXPECT_EQ(label->text, "100");
        }
    }
}

TEST_F(CountingNumberTest, ANewTargetDuringACountStartsFromTheLastFinishedValue) {
    CountingNumber* n = Make(ChangeType::Easeout);
    // Init returns whether a value was already there: false for the first call, which stores 10,
    // and true for the second, which changes nothing.
    EXPECT_FALSE(n->Init(10));
    EXPECT_TRUE(n->Init(99)) << "only the first value is taken";
    EXPECT_EQ(label->text, "10");
    n->ChangeTo(40);
    StepSeconds(0.2f);
    n->ChangeTo(45);  // 5 above the previous target: 0.5 s, counted from 10
    EXPECT_FLOAT_EQ(n->duration(), 0.5f);
    StepSeconds(0.6f);
    EXPECT_EQ(label->text, "45");
}

}  // namespace
}  // namespace Tamblewick::test
