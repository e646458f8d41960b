/*
 * Builds a GamePanel from a JSON template and drives it with fixed steps and EndGame messages to
 * check its countdown, the time it resumes with, its label colour and its caught markers. The
 * tests share the panel, its label, the tick sound source of the AudioManager and a counter that
 * listens for the EndGame message. A round runs from Show through EndGame and OverLevelTime to the
 * next Show, and the tests keep that order. The SeekerSign functions for clamping, turning and
 * visibility are checked on their own with plain coordinates.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/AudioManager.h"
#include "game/core/EventUtil.h"
#include "game/flow/GameFixture.h"
#include "game/match/GamePanel.h"
#include "game/match/SeekerSign.h"

namespace Tamblewick::test {
namespace {

// Counts the EndGame messages.
class EndCounter : public engine::Component {
public:
    int ends = 0;
    void OnEnable() override {
        EventUtil::AddListener(GameEventType::EndGame, EventHandler::Bind(this, &EndCounter::OnEnd));
    }
    void OnDisable() override {
        // The handler is bound anew here, so it has to name the same object and method as in
        // OnEnable to match the registered one.
        EventUtil::RemoveListener(GameEventType::EndGame, EventHandler::Bind(this, &EndCounter::OnEnd));
    }
    void OnEnd(const EventArg&) { ++ends; }
};

class GamePanelTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        MakeGame();
        // The refs name children of the template, so the names in both parts must agree. Clock is
        // used twice, once for its Image and once as a whole object.
        engine::GameObject* proto = LoadTemplateFromString(R"({"name": "GamePanel", "rect": {}, "components": [
              {"type": "GamePanel", "endTimeLab": {"ref": "Time"}, "clockWise": {"ref": "Clock"},
               "caughtNumGrid": {"ref": "Grid"}, "ClockWiseGO": {"ref": "Clock"},
               "emptySprite": {"atlas": "Tamblewick/UI/ui", "sprite": "mark_empty"},
               "peopleSprite": {"atlas": "Tamblewick/UI/ui", "sprite": "mark_people"},
               "seekerSprite": {"atlas": "Tamblewick/UI/ui", "sprite": "mark_seeker"}}],
            "children": [{"name": "Time", "rect": {}, "components": [{"type": "Text"}]},
                         {"name": "Clock", "rect": {}, "components": [{"type": "Image", "imageType": "Filled"}]},
                         {"name": "Grid", "rect": {}, "components": [{"type": "GridLayoutGroup"}]}]})",
                                                           "GamePanel.json");
        panel = engine::Instantiate(proto)->GetComponent<GamePanel>();
        label = panel->endTimeLab.get();
        counter = engine::GameObject::Create("Ends")->AddComponent<EndCounter>();
        tick = AudioManager::Instance()->downAudio.get();
    }
    // A missing source gives -1, so it can't be mistaken for a source that has not played yet.
    int Ticks() const { return tick ? tick->playCount() : -1; }

    GamePanel* panel = nullptr;
    engine::Text* label = nullptr;
    EndCounter* counter = nullptr;
    engine::AudioSource* tick = nullptr;
};

TEST_F(GamePanelTest, TheClockCountsDownTicksTheLastTenSecondsTurnsRedAndEndsOnce) {
    ASSERT_NE(tick, nullptr);
    EXPECT_FLOAT_EQ(dm->LevelTime, 60.0f);
    panel->Show();
    EXPECT_FLOAT_EQ(panel->levelTime, 60.0f);
    StepFixed(1);
    EXPECT_EQ(label->text, "0: 60");
    EXPECT_EQ(label->color, engine::Color::white());
    // At 50 fixed steps a second the total is now 2251 steps, or 45.02 s. The 14.98 s left show as
    // 15, so the fraction is not simply cut off.
    StepFixed(50 * 45);  // 45 s in
    EXPECT_EQ(label->text, "0: 15");
    EXPECT_EQ(Ticks(), 0);
    // The total reaches 2502 steps, or 50.04 s. The 9.96 s left still read as 10, but they are
    // already below the limit that turns the label red.
    StepFixed(50 * 5 + 1);
    EXPECT_EQ(label->text, "0: 10");
    EXPECT_EQ(label->color, engine::Color::red()) << "below 10 s";
    // These 11 s outlast the 9.96 s left, so the clock goes on being stepped for about a second
    // after zero. A single EndGame then shows that the stopped timer sends no more.
    StepFixed(50 * 11);
    EXPECT_EQ(Ticks(), 10) << "once for each of the last ten seconds";
    EXPECT_EQ(label->text, "0: 00");
    EXPECT_EQ(counter->ends, 1);
    EXPECT_FALSE(panel->isTimer);
    EXPECT_FLOAT_EQ(panel->clockWise->fillAmount, 0.0f);
}

// Ending a round stops the timer and clears levelTime, so the time left has to be remembered by
// the panel until OverLevelTime picks between it and the extra time. The next Show puts the choice
// into levelTime. A remembered 25 s comes back as it was, while 0.1 s is too little to play on
// with and gives the full 60 s.
TEST_F(GamePanelTest, SecondChancesResumeWithTheTimeLeftOrTheVideoTime) {
    struct Case {
        const char* what;
        float leftAtEnd;
        bool isContinue;
        float resumed;
    };
    const Case cases[] = {
        {"caught with 25 s left", 25.0f, true, 25.0f},
        {"time ran out", 0.0f, false, 20.0f},
        {"caught with almost nothing left", 0.1f, true, 60.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        panel->Show();
        panel->levelTime = c.leftAtEnd;
        EventUtil::SendMessage(GameEventType::EndGame);
        EXPECT_FALSE(panel->isTimer);
        EXPECT_FLOAT_EQ(panel->levelTime, 0.0f);
        panel->OverLevelTime(c.isContinue);
        panel->Show();
        EXPECT_FLOAT_EQ(panel->levelTime, c.resumed);
        EXPECT_TRUE(panel->isTimer);
        panel->levelTime = 0;  // the next case starts fresh
    }
}

TEST_F(GamePanelTest, TheRedLabelStaysWithinALevelAndIsWhiteAgainWhenThePanelIsEnabled) {
    panel->Show();
    panel->levelTime = 5;
    // With 5 s left the label is under the ten-second limit, and the steps let the panel repaint
    // it.
    StepFixed(2);
    ASSERT_EQ(label->color, engine::Color::red());
    EventUtil::SendMessage(GameEventType::EndGame);
    panel->OverLevelTime(false);  // 20 more seconds
    panel->Show();
    // The clock now stands near 20 s, above the limit, so a colour worked out from the time alone
    // would be white here.
    StepFixed(2);
    EXPECT_EQ(label->color, engine::Color::red()) << "a second chance keeps the colour";
    // Calling Show on a panel that is already visible did not reset the colour. Hiding it first
    // makes the next Show enable it again.
    panel->Hide();
    panel->Show();
    EXPECT_EQ(label->color, engine::Color::white());
}

TEST_F(GamePanelTest, MarkersAreRebuiltAndFillWithTheCaughtCount) {
    panel->SetPeopleTotalNum(3);
    StepFrames(1);
    // If the first three markers stayed, the grid would hold eight children instead of five. The
    // frame step comes first so that removals have taken effect before the count is read.
    panel->SetPeopleTotalNum(5);
    StepFrames(1);
    EXPECT_EQ(panel->caughtNumGrid->transform()->childCount(), 5) << "the old markers are gone";
    // The next match's markers are made while the display is hidden: the old ones go all the same.
    panel->Hide();
    panel->SetPeopleTotalNum(4);
    StepFrames(1);
    EXPECT_EQ(panel->caughtNumGrid->transform()->childCount(), 4);
    panel->Show();
    panel->SetPeopleTotalNum(5);
    StepFrames(1);
    ASSERT_EQ(panel->caughtNumGrid->transform()->childCount(), 5);
    ASSERT_EQ(panel->pointList.size(), 5u);
    struct Case {
        int num;
        bool isSeeker;
        int filled;
    };
    // The last row reports nine caught with only five markers, so the filling must stop at the end
    // of the list. The flag picks the sprite for the filled markers, and the rest show the empty
    // one.
    const Case cases[] = {{0, false, 0}, {2, false, 2}, {3, true, 3}, {9, true, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.num);
        panel->UpdateCaughtInfo(c.num, c.isSeeker);
        for (int i = 0; i < 5; ++i) {
            auto want = i < c.filled ? (c.isSeeker ? panel->seekerSprite : panel->peopleSprite) : panel->emptySprite;
            EXPECT_EQ(panel->pointList[static_cast<size_t>(i)]->sprite, want) << i;
        }
    }
}

TEST(SeekerSignMath, ClampKeepsTheSignsCentreInsideTheArea) {
    // The area spans x from 32 to 688 and y from 40 to 1240. A point at x 900 is therefore pulled
    // back to 688, and z is set to 0 whatever it was.
    const engine::Rect area{32, 40, 720 - 64, 1280 - 80};
    struct Case {
        engine::Vector3 p, clamped;
    };
    const Case clamps[] = {{{-500, 600, 3}, {32, 600, 0}},
                           {{900, -20, 0}, {688, 40, 0}},
                           {{300, 2000, 0}, {300, 1240, 0}},
                           {{300, 500, 0}, {300, 500, 0}}};
    for (const Case& c : clamps) {
        const engine::Vector3 got = SeekerSign::GetClampPos(c.p, area);
        EXPECT_FLOAT_EQ(got.x, c.clamped.x);
        EXPECT_FLOAT_EQ(got.y, c.clamped.y);
        EXPECT_FLOAT_EQ(got.z, 0);
    }
}

TEST_F(GamePanelTest, LookAt2DTurnsTheSignsUpTowardsThePoint) {
    engine::GameObject* go = engine::GameObject::Create("Sign");
    go->transform()->SetPosition({100, 100, 0});
    struct Case {
        engine::Vector3 to;
        float z0, z;
    };
    const Case cases[] = {
        {{100, 200, 0}, 0, 0},    // straight up
        {{0, 100, 0}, 0, 90},     // left
        {{200, 100, 0}, 0, -90},  // right
        {{100, 0, 0}, 0, -180},   // down
        {{0, 100, 0}, 30, 90},    // the current turn does not matter
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.z);
        go->transform()->SetEulerAngles({0, 0, c.z0});
        // The angles are only returned, so the test applies them itself before it looks at the up
        // direction.
        const engine::Vector3 e = SeekerSign::LookAt2D(go->transform(), c.to);
        go->transform()->SetEulerAngles(e);
        // The sign's up direction points at the target.
        const engine::Vector3 up = go->transform()->rotation() * engine::Vector3{0, 1, 0};
        const engine::Vector3 want = (c.to - go->transform()->position()).normalized();
        EXPECT_NEAR(up.x, want.x, 1e-4f);
        EXPECT_NEAR(up.y, want.y, 1e-4f);
        // The raw angle is compared, so for a target straight below, -180 passes and 180 would
        // not, though both give the same turn.
        EXPECT_NEAR(e.z, c.z, 1e-3f);
    }
}

TEST_F(GamePanelTest, ASeekerBehindTheCameraIsOutOfViewEvenInsideTheViewport) {
    // This has to run before the camera below exists, because it checks the answer without one.
    EXPECT_FALSE(SeekerSign::IsInView({0, 0, 0})) << "no main camera";
    engine::GameObject* go = engine::GameObject::Create("Eye");
    go->tag = "MainCamera";
    engine::Camera* camera = go->AddComponent<engine::Camera>();
    ASSERT_EQ(engine::Camera::main(), camera);
    engine::Transform* t = camera->transform();
    t->SetPosition({0, 10, 0});
    t->SetEulerAngles({0, 0, 0});  // looking along +z
    EXPECT_TRUE(SeekerSign::IsInView({0, 10, 20}));
    EXPECT_FALSE(SeekerSign::IsInView({500, 10, 20})) << "beside the screen";
    const engine::Vector3 behind{0, 10, -20};
    // The point lies on the camera's axis, so its projection falls in the middle of the viewport
    // although its depth is negative. The viewport range alone can't reject it.
    const engine::Vector3 v = camera->WorldToViewportPoint(behind);
    EXPECT_TRUE(v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1) << "mirrored into the viewport";
    EXPECT_FALSE(SeekerSign::IsInView(behind));
}

}  // namespace
}  // namespace Tamblewick::test
