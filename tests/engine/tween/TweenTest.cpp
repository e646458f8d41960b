// Tweens in the frame loop: values over time, loops, delays, callbacks, restarts, pausing, and death with
// the target. Frames of 0.125 s (exact in binary) put the samples exactly on the chosen times.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/tween/DOVirtual.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineFixture.h"

namespace engine {
namespace {

// The sampled times in these tests are multiples of this step. StepTo only moves in whole frames,
// so a time between two steps would be checked at the nearest one.
constexpr float kFrame = 0.125f;

// Rounds instead of truncating, so a quotient that lands just under a whole number still gives the
// right frame count. A time off the grid is moved without warning: 0.3 s is 2.4 frames and becomes
// 2.
int FramesFor(float seconds) { return static_cast<int>(std::lround(seconds / kFrame)); }

// A component with a value for the getter/setter tweens, and a hook into its Update.
class Gauge : public Component {
public:
    float value = 0;
    Vector2 point;
    int writes = 0;
    // Called from Update once per frame while set; an empty function is skipped. The hook gets the
    // component itself, so it can also clear this field to run once.
    std::function<void(Gauge&)> onUpdate;
    void Update() override {
        if (onUpdate) onUpdate(*this);
    }
};

// Shared tools for tests that check a value at absolute times. A test makes its boxes and tweens
// first, then calls StepTo with rising times and compares the box with a value worked out by hand.
class TweenTest : public test::EngineFixture {
protected:
    // With the default scale of 2 and the usual end value of 4, a linear tween at progress p reads
    // 2 + 2p, so 0.25 gives 2.5. The name matters too: one kill case finds its box again by "box".
    Transform* Box(const Vector3& scale = {2, 2, 2}) {
        GameObject* go = GameObject::Create("box");
        go->transform()->SetLocalScale(scale);
        return go->transform();
    }
    // Yaw of the forward axis in degrees (0 = +z, 90 = +x).
    static float Yaw(const Transform* t) {
        // The arguments are x then z, the reverse of the usual order, so that zero lies on +z and
        // the angle grows towards +x. The result wraps at ±180°, so compare it through DeltaAngle
        // and not by plain subtraction.
        Vector3 f = t->forward();
        return std::atan2(f.x, f.z) * Mathf::Rad2Deg;
    }
    // Steps to an absolute tween time, counted from the moment the test created its tweens.
    void StepTo(float seconds) {
        // Runs just the frames still missing: StepTo(0.25) and then StepTo(1) step 2 frames and
        // then 6. Times must not go backwards, as the difference would turn negative.
        int target = FramesFor(seconds);
        StepFrames(target - stepped_, kFrame);
        stepped_ = target;
    }
    // Frames already run since the time origin of the test. It must go back to 0 together with
    // RestartEngine, and a direct StepFrames call does not update it.
    int stepped_ = 0;
};

// Each ease is sampled once on the way and once past the end. The x, y and z axes travel 2, 4 and
// 0, which shows that one eased fraction is applied to each component's own distance.
TEST_F(TweenTest, EasesShapeTheValueOverTime) {
    struct Case {
        const char* name;
        // When false, SetEase is not called and the ease field is ignored; that row pins the
        // default curve.
        bool setEase;
        Ease ease;
        float t;
        float eased;
    };
    // The last column is the curve worked out by hand: OutQuad at 0.25 is 1 - 0.75² = 0.4375,
    // InOutQuad at 0.75 is 1 - 2 · 0.25² = 0.875, and OutCirc at 0.5 is the root of 1 - 0.25.
    const Case cases[] = {
        {"Linear", true, Ease::Linear, 0.25f, 0.25f},
        {"default (OutQuad)", false, Ease::Linear, 0.5f, 0.75f},
        {"OutQuad", true, Ease::OutQuad, 0.25f, 0.4375f},
        {"InQuad", true, Ease::InQuad, 0.5f, 0.25f},
        {"InOutQuad", true, Ease::InOutQuad, 0.75f, 0.875f},
        {"OutCubic", true, Ease::OutCubic, 0.5f, 0.875f},
        {"OutCirc", true, Ease::OutCirc, 0.5f, 0.8660254f},
        {"OutBack", true, Ease::OutBack, 0.5f, 1.0876975f},  // overshoots: not clamped to the end value
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform* t = Box();
        Tween tw = DOScale(t, Vector3(4, 6, 2), 1);
        if (c.setEase) tw.SetEase(c.ease);
        StepFrames(FramesFor(c.t), kFrame);
        EXPECT_NEAR(t->localScale().x, 2 + 2 * c.eased, 1e-5f);
        EXPECT_NEAR(t->localScale().y, 2 + 4 * c.eased, 1e-5f);
        EXPECT_NEAR(t->localScale().z, 2, 1e-6f);
        // A further full second passes the end of the 1 s tween wherever the sample was taken, so
        // the final value and the automatic kill can both be checked.
        StepFrames(FramesFor(1), kFrame);
        EXPECT_EQ(t->localScale(), Vector3(4, 6, 2)) << "ends exactly on the end value";
        EXPECT_FALSE(tw.IsActive());
    }
}

// The finite tween checks that OnComplete waits for the last loop; the endless one checks that it
// is never called and that the value does not drift over ten loops.
TEST_F(TweenTest, RestartLoopsBeginAgainFromTheStartValue) {
    Transform* t = Box();
    Transform* forever = Box();
    int completions = 0, foreverCompletions = 0;
    Tween tw = DOScale(t, Vector3(4, 4, 4), 1).SetEase(Ease::Linear).SetLoops(3, LoopType::Restart).OnComplete([&] {
        ++completions;
    });
    Tween fw = DOScale(forever, Vector3(4, 4, 4), 1).SetEase(Ease::Linear).SetLoops(-1).OnComplete([&] {
        ++foreverCompletions;
    });
    struct Sample {
        float time, scale;
        int completions;
        bool active;
    };
    // Three loops of 1 s: 1.25 s is a quarter into the second loop and reads 2.5 again, 2.5 s is
    // half way through the third. At 3 s the value stays at the end instead of jumping back to 2,
    // and 4.5 s shows that nothing follows.
    const Sample samples[] = {
        {0.25f, 2.5f, 0, true}, {1.25f, 2.5f, 0, true}, {2.5f, 3.0f, 0, true},
        {3.0f, 4.0f, 1, false}, {4.5f, 4.0f, 1, false},
    };
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.time);
        StepTo(s.time);
        EXPECT_NEAR(t->localScale().x, s.scale, 1e-5f);
        EXPECT_EQ(completions, s.completions);
        EXPECT_EQ(tw.IsActive(), s.active);
    }
    // 10.25 s lies a quarter into the eleventh loop, hence 2.5 once more.
    StepTo(10.25f);
    EXPECT_NEAR(forever->localScale().x, 2.5f, 1e-4f);
    EXPECT_EQ(foreverCompletions, 0);
    EXPECT_TRUE(fw.IsPlaying());
}

// If the start were read when the tween is made, the scale set during the delay would be lost and
// the value at 1 s would be 3. Read at the end of the delay, it runs from 3 to 4 and is 3.5 there.
TEST_F(TweenTest, DelayHoldsTheStartAndTheStartValueIsReadWhenItEnds) {
    Transform* t = Box();
    Tween tw = DOScale(t, Vector3(4, 4, 4), 1).SetEase(Ease::Linear).SetDelay(0.5f);
    StepTo(0.25f);
    EXPECT_EQ(t->localScale(), Vector3(2, 2, 2));
    t->SetLocalScale({3, 3, 3});  // changed during the delay: the tween starts from here
    // The delay ends exactly here with no tween time elapsed, so the box still holds the scale set
    // by hand.
    StepTo(0.5f);
    EXPECT_EQ(t->localScale(), Vector3(3, 3, 3));
    EXPECT_TRUE(tw.IsPlaying()) << "waiting out its delay counts as playing";
    StepTo(1.0f);
    EXPECT_NEAR(t->localScale().x, 3.5f, 1e-5f);
    StepTo(1.5f);
    EXPECT_EQ(t->localScale(), Vector3(4, 4, 4));
}

// At 0.5 s the linear tween stands at 3. A plain kill leaves it there without a callback, while a
// completing kill jumps to 4 and calls OnComplete once, even when repeated.
TEST_F(TweenTest, EachEndingCallsOnCompleteAsOftenAsItShould) {
    struct Case {
        const char* how;
        std::function<void(Tween&)> end;  // run at 0.5 s
        int completions;
        float finalScale;
    };
    const Case cases[] = {
        {"runs out", [](Tween&) {}, 1, 4},
        {"killed", [](Tween& tw) { tw.Kill(); }, 0, 3},
        {"killed completing", [](Tween& tw) { tw.Kill(true); }, 1, 4},
        {"killed by target", [](Tween&) { Tweens::Kill(GameObject::Find("box")->transform()); }, 0, 3},
        {"killed twice",
         [](Tween& tw) {
             tw.Kill(true);
             tw.Kill(true);
         },
         1, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // A new engine for each row leaves one object named "box" for the lookup by name, and lets
        // activeCount reach zero from this row's tween alone.
        RestartEngine(DefaultConfig());
        stepped_ = 0;
        Transform* t = Box();
        int completions = 0;
        Tween tw = DOScale(t, Vector3(4, 4, 4), 1).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
        StepTo(0.5f);
        c.end(tw);
        // Runs far beyond the 1 s duration, so a tween that survived its kill would move the box
        // or complete late.
        StepTo(3);
        EXPECT_EQ(completions, c.completions);
        EXPECT_NEAR(t->localScale().x, c.finalScale, 1e-5f);
        EXPECT_FALSE(tw.IsActive());
        EXPECT_EQ(TweenManager::Get().activeCount(), 0u);
    }
}

// Separates completed from killed: with auto-kill off a finished tween stays active and can be
// restarted, while Kill ends it for good.
TEST_F(TweenTest, AutoKillOffKeepsACompletedTweenForRestart) {
    Transform* t = Box();
    int completions = 0;
    Tween tw =
        DOScale(t, Vector3(4, 4, 4), 0.5f).SetEase(Ease::Linear).SetAutoKill(false).OnComplete([&] { ++completions; });
    StepTo(1);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(tw.IsActive());
    EXPECT_TRUE(tw.IsComplete());
    EXPECT_FALSE(tw.IsPlaying());

    tw.Restart();
    EXPECT_EQ(t->localScale(), Vector3(2, 2, 2)) << "back to the start value at once";
    // Restarted at 1 s with a duration of 0.5 s, the tween is half way at 1.25 s, giving 3.
    StepTo(1.25f);
    EXPECT_NEAR(t->localScale().x, 3, 1e-5f);
    tw.Restart();  // mid-way too
    // The second restart was at 1.25 s, so 0.125 s is a quarter of the way and gives 2.5.
    StepTo(1.375f);
    EXPECT_NEAR(t->localScale().x, 2.5f, 1e-5f);
    StepTo(2);
    // Two and not three: the run that was cut off by the restart at 1.25 s never reached its end.
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(t->localScale(), Vector3(4, 4, 4));

    tw.Kill();
    EXPECT_FALSE(tw.IsActive());
    tw.Restart();
    StepTo(2.25f);
    EXPECT_EQ(t->localScale(), Vector3(4, 4, 4)) << "a killed tween stays dead";

    // With auto-kill on, a finished tween is gone and Restart does nothing.
    Tween once = DOScale(t, Vector3(1, 1, 1), 0.25f);
    StepTo(2.75f);
    EXPECT_FALSE(once.IsActive());
    once.Restart();
    StepTo(3);
    EXPECT_EQ(t->localScale(), Vector3(1, 1, 1));
}

// The paused time must not count. A quarter second before the pause and half a second after it
// make 0.75 of the way, which is 3.5, although 2.5 s have passed.
TEST_F(TweenTest, PauseHoldsTheValueAndPlayResumes) {
    Transform* t = Box();
    Tween tw = DOScale(t, Vector3(4, 4, 4), 1).SetEase(Ease::Linear);
    StepTo(0.25f);
    tw.Pause();
    EXPECT_FALSE(tw.IsPlaying());
    EXPECT_TRUE(tw.IsActive());
    StepTo(2);
    EXPECT_NEAR(t->localScale().x, 2.5f, 1e-5f);
    tw.Play();
    StepTo(2.5f);
    EXPECT_NEAR(t->localScale().x, 3.5f, 1e-5f);
}

// Frames go on while the time scale is 0, so StepTo still measures real time here. SetUpdate(true)
// moves a tween to that real time, and a delayed call uses it unless told otherwise.
TEST_F(TweenTest, TimeScaleFreezesScaledTweensButNotUnscaledOnes) {
    Transform* scaled = Box();
    Transform* unscaled = Box();
    DOScale(scaled, Vector3(4, 4, 4), 1).SetEase(Ease::Linear);
    DOScale(unscaled, Vector3(4, 4, 4), 1).SetEase(Ease::Linear).SetUpdate(true);
    int realCalls = 0, scaledCalls = 0;
    // Leaves out the last argument on purpose: firing while time is frozen pins the default of
    // ignoring the time scale.
    DOVirtual::DelayedCall(0.25f, [&] { ++realCalls; });
    DOVirtual::DelayedCall(
        0.25f, [&] { ++scaledCalls; }, /*ignoreTimeScale=*/false);
    Time::SetTimeScale(0);
    StepTo(0.5f);
    EXPECT_EQ(scaled->localScale(), Vector3(2, 2, 2));
    EXPECT_NEAR(unscaled->localScale().x, 3, 1e-5f);
    EXPECT_EQ(realCalls, 1);
    EXPECT_EQ(scaledCalls, 0);
    Time::SetTimeScale(1);
    // Half a second of scaled time has now passed, more than the 0.25 s the scaled call waited
    // for. The real-time call must not fire a second time.
    StepTo(1);
    EXPECT_EQ(scaledCalls, 1);
    EXPECT_EQ(realCalls, 1);
}

// Covers three ways a tween is tied to an object: the transform it moves, the owner passed to
// Tweens::To, and SetLink. In each one the tween must vanish without calling OnComplete.
TEST_F(TweenTest, ATweenDiesSilentlyWithItsTarget) {
    struct Case {
        const char* how;
        bool immediate;
        bool generic;  // a getter/setter tween owned by a component, else a transform tween
        bool linked;   // DOVirtual tween tied with SetLink
    };
    const Case cases[] = {
        {"transform, end of frame", false, false, false},
        {"transform, at once", true, false, false},
        {"owner of a getter/setter tween", false, true, false},
        {"link of a virtual tween", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        RestartEngine(DefaultConfig());
        stepped_ = 0;
        Transform* t = Box();
        Gauge* g = t->gameObject()->AddComponent<Gauge>();
        int completions = 0, writes = 0;
        Tween tw;
        if (c.generic) {
            tw = Tweens::To(
                g, [g] { return g->value; },
                [g, &writes](float v) {
                    g->value = v;
                    ++writes;
                },
                10.0f, 1);
        } else if (c.linked) {
            // A virtual tween has no target of its own, so the link is the only thing that ties it
            // to the component's life.
            tw = DOVirtual::Float(0, 10, 1, [&writes](float) { ++writes; }).SetLink(g);
        } else {
            tw = DOScale(t, Vector3(4, 4, 4), 1);
        }
        tw.OnComplete([&] { ++completions; });
        StepTo(0.5f);
        // Counted just before the destruction, so the check below sees only later writes. The
        // transform rows do not count writes, so their difference is zero.
        const int writesBefore = writes;
        if (c.immediate) DestroyImmediate(t->gameObject());
        else Destroy(t->gameObject());
        StepTo(2);
        EXPECT_EQ(completions, 0);
        EXPECT_FALSE(tw.IsActive());
        EXPECT_LE(writes - writesBefore, c.immediate ? 0 : 1) << "at most the frame the object was still alive in";
        EXPECT_EQ(TweenManager::Get().activeCount(), 0u);
        // The handle outlives its tween. Calls on it must do nothing; above all, Kill(true) must
        // not complete a tween that is already gone.
        tw.Restart();
        tw.Kill(true);
        EXPECT_EQ(completions, 0);
    }
}

// By default a yaw of 270° is reached by turning -90°, so an eighth of the time gives -11.25°.
// FastBeyond360 makes the two full turns of 720°: 90° after 0.125 s, and 270°, written as -90°,
// after 0.375 s.
TEST_F(TweenTest, LocalRotationTakesTheShortWayOrTheFullAngle) {
    Transform* fast = Box();
    Transform* beyond = Box();
    DOLocalRotate(fast, Vector3(0, 270, 0), 1).SetEase(Ease::Linear);
    DOLocalRotate(beyond, Vector3(0, 720, 0), 1, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    struct Sample {
        float time, fastYaw, beyondYaw;
    };
    const Sample samples[] = {
        {0.125f, -11.25f, 90}, {0.25f, -22.5f, 180},  {0.375f, -33.75f, -90},
        {0.5f, -45, 0},        {0.625f, -56.25f, 90}, {1, -90, 0},
    };
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.time);
        StepTo(s.time);
        EXPECT_NEAR(Mathf::DeltaAngle(Yaw(fast), s.fastYaw), 0, 1e-3f);
        EXPECT_NEAR(Mathf::DeltaAngle(Yaw(beyond), s.beyondYaw), 0, 1e-3f);
    }
}

// The speed is 359 / 5 = 71.8° per second, so 6.25 s is 1.25 s into the second loop and gives
// 89.75°. Continuing from the end of the last loop would be 1° off per loop, far more than the
// 0.05° allowed.
TEST_F(TweenTest, TiltedSpinTurnsThreeHundredFiftyNineDegreesPerLoop) {
    // The gold pieces: tilted about x, spinning about y forever, restarting at each loop.
    Transform* t = Box();
    const float tilt = 35;
    t->SetLocalEulerAngles({tilt, 0, 0});
    DOLocalRotate(t, Vector3(tilt, 359, 0), 5, RotateMode::FastBeyond360).SetEase(Ease::Linear).SetLoops(-1);
    for (auto [time, yaw] :
         {std::pair{2.5f, 179.5f}, std::pair{5.0f + 1.25f, 89.75f}, std::pair{10.0f + 3.75f, 269.25f}}) {
        SCOPED_TRACE(time);
        StepTo(time);
        // Compares whole rotations, because a yaw taken from the forward axis alone would not show
        // a wrong tilt or roll.
        EXPECT_LT(Quaternion::Angle(t->localRotation(), Quaternion::Euler(tilt, yaw, 0)), 0.05f);
    }
}

TEST_F(TweenTest, LookAtTurnsTheForwardAxisToThePoint) {
    Transform* t = Box();
    // The box stands away from the origin to show that the target is a point and not a direction.
    // From here (11, 0, 1) lies straight along +x, at 90°; read as a direction it would be about
    // 85°.
    t->SetPosition({1, 0, 1});
    Tween tw = DOLookAt(t, Vector3(11, 0, 1), 1).SetEase(Ease::Linear);
    StepTo(0.5f);
    EXPECT_NEAR(Yaw(t), 45, 1e-3f);
    StepTo(1);
    Vector3 f = t->forward();
    EXPECT_NEAR(f.x, 1, 1e-5f);
    EXPECT_NEAR(f.y, 0, 1e-5f);
    EXPECT_NEAR(f.z, 0, 1e-5f);
    EXPECT_FALSE(tw.IsActive());
}

// The offset runs in straight lines between swing peaks that shrink to zero. Elasticity scales the
// backward peaks: 6/7 becomes 3/7 at 0.5, and at 0 they vanish. At 0.3125 s the value is midway
// between -3/7 and 5/7, so 1/7.
TEST_F(TweenTest, PunchSwingsBackToTheStartValue) {
    struct Case {
        const char* name;
        int vibrato;
        float duration, elasticity;
        std::vector<std::pair<float, float>> samples;  // time, offset as a fraction of the punch
    };
    const Case cases[] = {
        // 8 swings over 1 s, each 0.125 s: out to the punch, back 6/7 of it, out 5/7, ...
        {"elastic", 8, 1, 1, {{0.125f, 1}, {0.25f, -6.0f / 7}, {0.375f, 5.0f / 7}, {0.5f, -4.0f / 7}, {1, 0}}},
        {"half elastic", 8, 1, 0.5f, {{0.125f, 1}, {0.25f, -3.0f / 7}, {0.3125f, 1.0f / 7}, {1, 0}}},
        // The number counter's pulse: vibrato 1 over 0.2 s still swings out once and back.
        {"one swing", 1, 0.25f, 0, {{0.0625f, 0.5f}, {0.125f, 1}, {0.1875f, 0.5f}, {0.25f, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RestartEngine(DefaultConfig());
        stepped_ = 0;
        Transform* t = Box({1, 1, 1});
        Tween tw = DOPunchScale(t, Vector3(0.3f, 0.3f, 0), c.duration, c.vibrato, c.elasticity)
                       .SetEase(Ease::Linear)
                       .SetAutoKill(false);
        for (int pass = 0; pass < 2; ++pass) {  // the second pass after Restart repeats the first
            for (auto [time, offset] : c.samples) {
                SCOPED_TRACE(::testing::Message() << "pass " << pass << " at " << time);
                // Some samples, such as 0.3125 s, lie between two kFrame steps, so this test uses
                // frames of half that length. StepTo cannot be mixed in, since stepped_ counts
                // these shorter frames here.
                StepFrames(static_cast<int>(std::lround(time / 0.0625f)) - stepped_, 0.0625f);
                stepped_ = static_cast<int>(std::lround(time / 0.0625f));
                EXPECT_NEAR(t->localScale().x, 1 + 0.3f * offset, 1e-5f);
                EXPECT_EQ(t->localScale().z, 1.0f);
            }
            EXPECT_EQ(t->localScale(), Vector3(1, 1, 1));
            tw.Restart();
            // Sample times count from the restart, so the frame count begins again with it.
            stepped_ = 0;
        }
    }
    // With no elasticity it never dips below where it started, whatever the ease.
    Transform* t = Box({1, 1, 1});
    DOPunchScale(t, Vector3(0.5f, 0.5f, 0.5f), 1, 10, 0);
    // Twenty frames of 0.05 s cover the whole second. Each frame is checked, since a dip between
    // two chosen samples would go unseen.
    for (int i = 0; i < 20; ++i) {
        StepFrames(1, 0.05f);
        EXPECT_GE(t->localScale().x, 1 - 1e-6f);
    }
    EXPECT_EQ(t->localScale(), Vector3(1, 1, 1));
}

// Half way through 0.5 s the y position has gone from 90 to 45. After the destruction rect
// dangles, so just the tween handle is looked at.
TEST_F(TweenTest, AnchoredPositionSlidesAndDiesWithTheWidget) {
    GameObject* bar = GameObject::CreateWithTransform("bar", "RectTransform");
    auto* rect = dynamic_cast<RectTransform*>(bar->transform());
    ASSERT_NE(rect, nullptr);
    rect->SetAnchoredPosition({10, 90});
    Tween tw = DOAnchorPos(rect, Vector2(10, 0), 0.5f).SetEase(Ease::Linear);
    StepTo(0.25f);
    EXPECT_NEAR(rect->GetAnchoredPosition().x, 10, 1e-4f);
    EXPECT_NEAR(rect->GetAnchoredPosition().y, 45, 1e-4f);
    DestroyImmediate(bar);
    StepTo(1);
    EXPECT_FALSE(tw.IsActive());
}

// Two fades of different length run on one panel. The shorter one hides it at 0.5 s from its
// callback, and the longer one must still arrive at its end at 1 s.
TEST_F(TweenTest, FadesMoveGroupAndGraphicAlpha) {
    // A panel hiding: the group fades out and the panel goes when the fade completes.
    GameObject* panel = GameObject::CreateWithTransform("panel", "RectTransform");
    auto* group = panel->AddComponent<CanvasGroup>();
    auto* image = panel->AddComponent<Image>();
    group->alpha = 0.5f;
    image->color = Color(1, 0, 0, 1);
    DOFade(group, 0, 0.5f).SetEase(Ease::Linear).OnComplete([panel] { panel->SetActive(false); });
    Tween imageFade = DOFade(image, 0.25f, 1).SetEase(Ease::Linear);
    StepTo(0.25f);
    EXPECT_NEAR(group->alpha, 0.25f, 1e-5f);
    EXPECT_NEAR(image->color.a, 1 - 0.75f * 0.25f, 1e-5f);
    EXPECT_EQ(image->color.r, 1.0f) << "only the alpha moves";
    StepTo(0.5f);
    EXPECT_EQ(group->alpha, 0.0f);
    EXPECT_FALSE(panel->activeSelf());
    StepTo(1);
    EXPECT_NEAR(image->color.a, 0.25f, 1e-5f) << "a tween keeps running on an inactive widget";
    EXPECT_FALSE(imageFade.IsActive());
}

// The tween is made in the middle of a frame and must not use up that frame's time. Two further
// frames then give 0.25 s and 2.5; had the first one counted, it would be 2.75.
TEST_F(TweenTest, ATweenMadeDuringAFrameStartsInTheNextOne) {
    Transform* t = Box();
    Gauge* g = t->gameObject()->AddComponent<Gauge>();
    Tween made;
    g->onUpdate = [&](Gauge& self) {
        made = DOScale(self.transform(), Vector3(4, 4, 4), 1).SetEase(Ease::Linear);
        // Makes the hook run once. The assignment destroys the running function object, so it has
        // to stay the last statement.
        self.onUpdate = nullptr;
    };
    StepFrames(1, kFrame);
    EXPECT_TRUE(made.IsActive());
    EXPECT_EQ(t->localScale(), Vector3(2, 2, 2));
    StepFrames(2, kFrame);
    EXPECT_NEAR(t->localScale().x, 2.5f, 1e-5f);
}

// The first half builds a chain from callbacks, the second kills tweens from inside one. In both,
// tweens are added or removed while the manager is still busy with a frame.
TEST_F(TweenTest, CallbacksMayChainAndKillTweens) {
    // A banner: slides in over 0.5 s, waits 2 s, slides out over 0.5 s, then hides; values via getter/setter.
    Gauge* bar = GameObject::Create("bar")->AddComponent<Gauge>();
    bar->value = 90;
    bool hidden = false;
    auto get = [bar] { return bar->value; };
    auto set = [bar](float v) { bar->value = v; };
    // Each stage starts when the one before it ends: in from 0 to 0.5 s, waiting until 2.5 s, out
    // until 3 s. The callbacks capture by reference, so get, set and hidden must live as long as
    // the chain.
    Tweens::To(bar, get, set, 0, 0.5f).SetEase(Ease::Linear).OnComplete([&] {
        DOVirtual::DelayedCall(
            2, [&] { Tweens::To(bar, get, set, 90, 0.5f).SetEase(Ease::Linear).OnComplete([&] { hidden = true; }); });
    });
    struct Sample {
        float time, value;
        bool hidden;
    };
    for (const Sample& s : {Sample{0.25f, 45, false}, Sample{0.5f, 0, false}, Sample{2.5f, 0, false},
                            Sample{2.75f, 45, false}, Sample{3.0f, 90, true}}) {
        SCOPED_TRACE(s.time);
        StepTo(s.time);
        EXPECT_NEAR(bar->value, s.value, 1e-4f);
        EXPECT_EQ(hidden, s.hidden);
    }
    // A tween that kills itself and another from its own callback.
    Transform* a = Box();
    Transform* b = Box();
    Tween other = DOScale(b, Vector3(4, 4, 4), 5).SetEase(Ease::Linear);
    // Declared before it is assigned so that the callback can capture it and kill the very tween
    // that is calling it.
    Tween self;
    int calls = 0;
    self = DOScale(a, Vector3(4, 4, 4), 0.25f).SetAutoKill(false).OnComplete([&] {
        ++calls;
        self.Kill();
        other.Kill();
        DOScale(a, Vector3(1, 1, 1), 0.25f).SetEase(Ease::Linear);  // may take a freed slot later
    });
    // The clock stood at 3 s when these tweens were made. The first ends at 3.25 s, and the one
    // made in its callback brings the box to 1 at 3.5 s.
    StepTo(3.5f);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(self.IsActive());
    EXPECT_FALSE(other.IsActive());
    EXPECT_EQ(a->localScale(), Vector3(1, 1, 1));
    // Killed at 0.25 s, in the frame it had or had not yet advanced in (pool order): it stopped there.
    EXPECT_GE(b->localScale().x, 2 + 2 * 0.125f / 5 - 1e-5f);
    EXPECT_LE(b->localScale().x, 2 + 2 * 0.25f / 5 + 1e-5f);
    EXPECT_EQ(TweenManager::Get().activeCount(), 0u);
}

}  // namespace
}  // namespace engine
