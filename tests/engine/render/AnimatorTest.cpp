// The mini animation system: integer parameters pick a state, whose clip poses child transforms.
#include <gtest/gtest.h>

#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace engine {
namespace {

// The order of the states matters: State 2 with SwimState 1 fits both of the first two entries, so
// the narrower one must come first. The last entry has no clip and stands for the rest pose. Track
// paths such as "Body/LeftLeg" are relative to the object that holds the Animator.
const char* kController = R"({
  "parameters": ["State", "SwimState"],
  "states": [
    {"when": {"State": 2, "SwimState": 1}, "clip": "swim"},
    {"when": {"State": 2}, "clip": "walk"},
    {"when": {"State": 0}}
  ],
  "clips": {
    "walk": {"length": 0.6, "loop": true, "tracks": {
      "Body/LeftLeg": {"rotation": [[0, [20, 0, 0]], [0.3, [-20, 0, 0]], [0.6, [20, 0, 0]]]}}},
    "swim": {"length": 1.0, "loop": false, "tracks": {
      "Body": {"position": [[0, [0, 0, 0]], [1, [0, -1, 0]]]}}}
  }
})";

class AnimatorTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The controller has to be on disk and the asset folder set before the template is
        // instantiated, because the Animator names it as "Anim/role", without the file's ending.
        assets_.Write("Anim/role.anim.json", kController);
        UseAssetFolder(assets_.path());
        root = Instantiate(LoadTemplateFromString(R"({"name": "Role",
            "components": [{"type": "Animator", "controller": "Anim/role"}],
            "children": [{"name": "Body", "position": [0, 1, 0], "children": [{"name": "LeftLeg"}]}]})"));
        // A fatal failure in SetUp keeps the test body from running, so the tests can use these
        // pointers unchecked.
        ASSERT_TRUE(root);
        anim = root->GetComponent<Animator>();
        leg = root->transform()->Find("Body/LeftLeg");
        body = root->transform()->Find("Body");
        ASSERT_TRUE(anim && leg && body);
    }
    float LegPitch() const {
        // Euler angles may come back as 0 to 360, so the upper half is folded to negative values:
        // 340 becomes -20, which can be compared with the clip's keys.
        float x = leg->localEulerAngles().x;
        return x > 180 ? x - 360 : x;
    }
    test::TempDir assets_{"tamblewick-anim"};
    GameObject* root = nullptr;
    Animator* anim = nullptr;
    Transform* leg = nullptr;
    Transform* body = nullptr;
};

TEST_F(AnimatorTest, ParametersPickTheClipAndItPosesTheChildren) {
    const int state = Animator::StringToHash("State"), swim = Animator::StringToHash("SwimState");
    EXPECT_EQ(state, Animator::StringToHash("State"));
    EXPECT_NE(state, swim);
    StepFrames(1);
    EXPECT_EQ(anim->currentClipName(), "");  // State 0: rest pose

    // The parameter is set by hash here and read by name below; both must reach the same value.
    anim->SetInteger(state, 2);
    EXPECT_EQ(anim->GetInteger("State"), 2);
    StepFrames(1, 0.1f);  // the switch frame starts the clip at 0
    EXPECT_EQ(anim->currentClipName(), "walk");
    EXPECT_NEAR(LegPitch(), 20, 0.1f);
    StepFrames(3, 0.05f);  // 0.15 s: half-way from 20 to -20
    EXPECT_NEAR(LegPitch(), 0, 0.5f);
    StepFrames(6, 0.05f);  // 0.45 s: half-way back
    EXPECT_NEAR(LegPitch(), 0, 0.5f);
    StepFrames(5, 0.05f);  // 0.7 s loops to 0.1 s
    // 0.1 s is a third of the way from the key at 0 to the key at 0.3, so the pitch is 20 - 13.3,
    // about 6.7 degrees.
    EXPECT_NEAR(LegPitch(), 20 - 40 * (0.1f / 0.3f), 0.5f);

    // The first matching state wins; the leg goes back to its rest pose, the body sinks and stays.
    anim->SetInteger(swim, 1);
    // State is still 2, so the walk entry matches as well and only the order of the states decides
    // for swim.
    StepFrames(1);
    EXPECT_EQ(anim->currentClipName(), "swim");
    EXPECT_NEAR(LegPitch(), 0, 1e-3f);
    // 1.5 s runs past the clip's length of 1, and without looping the last key holds. The key is
    // the local position itself: added to the body's rest height of 1 it would end at 0, not -1.
    StepFrames(30, 0.05f);
    EXPECT_NEAR(body->localPosition().y, -1, 1e-3f);
}

TEST_F(AnimatorTest, SpeedScalesPlaybackAndZeroFreezesIt) {
    anim->SetInteger("State", 2);
    // This frame only switches to the clip and leaves its time at 0, so the times below count from
    // there.
    StepFrames(1);
    anim->speed = 0.5f;
    // Three frames of 0.1 s at half speed.
    StepFrames(3, 0.1f);  // 0.15 s of clip time
    EXPECT_NEAR(anim->clipTime(), 0.15f, 1e-4f);
    anim->speed = 0;
    StepFrames(3, 0.1f);
    EXPECT_NEAR(anim->clipTime(), 0.15f, 1e-4f);
}

// A bad entry costs only itself: the controller is still returned, and null is kept for text that
// is not a JSON object at all.
TEST_F(AnimatorTest, BadControllerEntriesAreReportedAndSkipped) {
    LogCapture capture;
    auto c = AnimatorController::FromJsonText(R"({"parameters": ["State"],
        "states": [{"when": {"Mood": 1}, "clip": "dance"}],
        "clips": {"walk": {"length": 0, "tracks": {"Leg": {"rotation": [[0, "up"]]}}}}})",
                                              "role.anim.json", "role");
    ASSERT_TRUE(c);
    EXPECT_TRUE(capture.ContainsError("\"Mood\""));
    EXPECT_TRUE(capture.ContainsError("\"dance\""));
    EXPECT_TRUE(capture.ContainsError("\"length\""));
    EXPECT_TRUE(capture.ContainsError("track \"Leg\""));
    // The clip survives its bad length and loses only the track whose key is not a rotation.
    EXPECT_EQ(c->clips.size(), 1u);
    EXPECT_TRUE(c->clips[0].tracks.empty());
    EXPECT_EQ(AnimatorController::FromJsonText("[1, 2]", "x.anim.json", "x"), nullptr);

    // Entries of the wrong type are lines too, never an exception.
    capture.Clear();
    // The capture was emptied first, since a message about the first controller's length could
    // otherwise satisfy the check below. 1e300 is valid JSON but fits neither an integer nor a
    // float, so it tests the range as well as the type.
    auto typed = AnimatorController::FromJsonText(R"({"parameters": ["State"],
        "states": [{"when": {"State": 1e300}, "clip": 5}],
        "clips": {"run": {"length": "long", "loop": 3, "tracks": {"Leg": {"position": [[1e300, [0, 0, 0]]]}}}}})",
                                                  "typed.anim.json", "typed");
    ASSERT_TRUE(typed);
    EXPECT_TRUE(capture.ContainsError("state condition \"State\" must be an integer"));
    EXPECT_TRUE(capture.ContainsError("\"length\" must be above 0"));
    ASSERT_EQ(typed->clips.size(), 1u);
    EXPECT_TRUE(typed->clips[0].loop);
    // The text "long" is no usable length, and the clip ends up with 1 second, which is above 0 as
    // the message demands.
    EXPECT_EQ(typed->clips[0].length, 1.0f);
    EXPECT_TRUE(typed->clips[0].tracks.empty()) << "a key time beyond a float drops the track";
    // Text cut off in the middle gives null and an error that starts with the file name passed in.
    EXPECT_EQ(AnimatorController::FromJsonText(R"({"parameters": [)", "cut.anim.json", "cut"), nullptr);
    EXPECT_TRUE(capture.ContainsError("cut.anim.json: malformed JSON at line 1"));
}

}  // namespace
}  // namespace engine
