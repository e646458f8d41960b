// Rectangle layout (anchors, pivot, size, scale, rotation) under a scaled canvas, and hit tests.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "support/EngineFixture.h"

namespace engine {
namespace {

// Widgets hang under a canvas whose scale is 0.5. Expected pixel values are therefore half the
// units, and the middle of the screen is (270, 480).
class RectTransformTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Screen::SetSize(540, 960);  // half the 1080 × 1920 reference: one unit is half a pixel
        canvas = GameObject::CreateWithTransform("Canvas", "RectTransform");
        canvas->AddComponent<Canvas>();
    }
    // Without a parent the widget goes directly under the canvas, so its rectangle is laid out
    // against the whole screen.
    RectTransform* Widget(Transform* parent = nullptr) {
        GameObject* go = GameObject::CreateWithTransform("W", "RectTransform");
        go->transform()->SetParent(parent ? parent : canvas->transform(), false);
        return static_cast<RectTransform*>(go->transform());
    }
    GameObject* canvas = nullptr;
};

// Needs no engine, since the factor comes from the arguments alone. At 1080 × 960 the width ratio
// is 1 and the height ratio 0.5: match 0 takes the first, match 1 the second, and 0.5 gives the
// root of 1 × 0.5.
TEST(CanvasScalerTest, ScaleFactorBlendsWidthAndHeightRatios) {
    struct Case {
        int w, h;
        float match, factor;
    };
    const Case cases[] = {
        {1080, 1920, 0.5f, 1.0f}, {540, 960, 0.5f, 0.5f},  {720, 1280, 0.5f, 2.0f / 3.0f},
        {1080, 960, 0.0f, 1.0f},  {1080, 960, 1.0f, 0.5f}, {1080, 960, 0.5f, 0.70710678f},  // geometric mean
        {0, 1920, 0.5f, 1.0f},                                                              // no screen yet: unscaled
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Canvas::ScaleFactorFor(c.w, c.h, {1080, 1920}, c.match), c.factor, 1e-4f)
            << c.w << "x" << c.h << " match " << c.match;
}

// Sets the fields directly and asks for the screen rectangle at once, with no frame in between, so
// screenRect has to work from the current fields.
TEST_F(RectTransformTest, LayoutTable) {
    struct Case {
        const char* what;
        Vector2 anchorMin, anchorMax, pivot, pos, size;
        float scale;
        Rect screen;  // pixels, origin bottom-left
    };
    // For the first row, 200 × 100 units are 100 × 50 pixels, so the corner is at 270 - 50 = 220
    // and 480 - 25 = 455. With stretched anchors sizeDelta is added to the parent's size: -40
    // leaves 20 units, or 10 pixels, on each side.
    const Case cases[] = {
        {"centred 200 × 100", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, 1, {220, 455, 100, 50}},
        {"moved right and up", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 40}, {200, 100}, 1, {270, 475, 100, 50}},
        {"bottom-left corner, pivot there", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {200, 100}, 1, {0, 0, 100, 50}},
        {"top-right corner, pivot there", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {200, 100}, 1, {440, 910, 100, 50}},
        {"stretched full screen", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, 1, {0, 0, 540, 960}},
        {"stretched with a 20-unit margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, 1, {10, 10, 520, 940}},
        {"top bar 150 high", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 150}, 1, {0, 885, 540, 75}},
        {"scaled 2 about a centre pivot",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {200, 100},
         2,
         {170, 430, 200, 100}},
        {"scaled 0.5 about a corner pivot", {0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 100}, 0.5f, {50, 50, 50, 25}},
    };
    for (const auto& c : cases) {
        RectTransform* rt = Widget();
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        rt->anchoredPosition = c.pos;
        rt->sizeDelta = c.size;
        // The scale works about the pivot and leaves the offset alone. In the last row the
        // position of 100 units stays at 50 pixels, while the width becomes 200 × 0.5 × 0.5 = 50.
        rt->SetLocalScale({c.scale, c.scale, 1});
        Rect r = rt->screenRect();
        EXPECT_NEAR(r.x, c.screen.x, 1e-2f) << c.what;
        EXPECT_NEAR(r.y, c.screen.y, 1e-2f) << c.what;
        EXPECT_NEAR(r.width, c.screen.width, 1e-2f) << c.what;
        EXPECT_NEAR(r.height, c.screen.height, 1e-2f) << c.what;
        DestroyImmediate(rt->gameObject());
    }
}

// The panel covers 170 to 370 across and 380 to 580 up, so a child of 50 × 25 pixels in its lower
// right corner starts at x = 370 - 50 = 320.
TEST_F(RectTransformTest, ChildrenFollowTheirParentsRectangle) {
    RectTransform* panel = Widget();
    panel->sizeDelta = {400, 400};
    RectTransform* child = Widget(panel);
    child->anchorMin = {1, 0};
    child->anchorMax = {1, 0};
    child->pivot = {1, 0};
    child->sizeDelta = {100, 50};
    EXPECT_EQ(child->screenRect(), Rect(320, 380, 50, 25));  // bottom-right of the panel
    // Moves only the panel, by 200 units or 100 pixels; the child's rectangle must follow without
    // being touched.
    panel->SetAnchoredPosition({200, 0});
    EXPECT_EQ(child->screenRect(), Rect(420, 380, 50, 25));
    // A resized screen re-lays the whole tree.
    Screen::SetSize(1080, 1920);
    // One unit is now one pixel. The panel's centre is at 540 + 200 = 740 and its right edge at
    // 940, so the child starts at 840; its bottom is at 960 - 200 = 760.
    EXPECT_EQ(child->screenRect(), Rect(840, 760, 100, 50));
}

// The UI pass lays each widget out in its parent's rectangle as found just before; it must leave every widget
// where the widget's own layout (which walks up its parents) puts it, also after the screen and the fields
// of every level changed at once.
TEST_F(RectTransformTest, OnePassLaysADeepTreeOutAsEachWidgetAlone) {
    std::vector<RectTransform*> all;
    Transform* parent = canvas->transform();
    for (int depth = 0; depth < 6; ++depth) {
        RectTransform* w = Widget(parent);
        // Anchors, size and offset vary with the depth, so a widget laid out in the rectangle of
        // the wrong level would land in a visibly different place.
        w->anchorMin = {0.1f * static_cast<float>(depth % 3), 0.2f};
        w->anchorMax = {0.9f, 0.3f + 0.1f * static_cast<float>(depth)};
        w->pivot = {0.25f, 0.75f};
        w->sizeDelta = {-20.0f * static_cast<float>(depth), 30};
        w->anchoredPosition = {7, -3.0f * static_cast<float>(depth)};
        RectTransform* side = Widget(parent);  // a sibling visited after the deeper subtree
        side->anchorMin = {1, 0};
        side->anchorMax = {1, 1};
        all.push_back(w);
        all.push_back(side);
        parent = w;
    }
    // A widget under a plain transform has no area to lie in.
    GameObject* plain = GameObject::Create("Plain");
    plain->transform()->SetParent(parent, false);
    RectTransform* under = Widget(plain->transform());
    under->anchorMin = {0, 0};
    under->anchorMax = {1, 1};
    all.push_back(under);
    // Compares two ways of getting the same layout: the pass over the whole tree, then each
    // widget's own Layout. It runs twice, the second time with values left over from the first.
    const auto check = [&](const char* when) {
        UISystem::Get().LayoutNow();
        std::vector<Vector3> placed;
        // The positions are copied before the loop below, because Layout writes to the same
        // widgets that are being compared.
        for (RectTransform* w : all) placed.push_back(w->position());
        for (size_t i = 0; i < all.size(); ++i) {
            all[i]->Layout();
            EXPECT_LT((all[i]->position() - placed[i]).magnitude(), 1e-3f) << when << ", widget " << i;
        }
    };
    check("first layout");
    Screen::SetSize(1080, 1920);
    // Writes the fields directly and without any layout call, so the next pass has to notice
    // changes on several levels by itself.
    for (RectTransform* w : all) {
        w->sizeDelta += Vector2(5, -4);
        w->anchoredPosition += Vector2(-2, 3);
        w->pivot = {0.6f, 0.1f};
    }
    check("after every level changed");
}

// A position set in pixels has to be turned back into canvas units, or the next layout would undo
// the move. At scale 0.5, 30 pixels to the right of the centre are 60 units.
TEST_F(RectTransformTest, MovingTheTransformIsTakenIntoTheAnchoredPosition) {
    RectTransform* rt = Widget();
    rt->sizeDelta = {100, 100};
    rt->Layout();
    rt->SetPosition({300, 500, 0});  // screen pixels
    EXPECT_NEAR(rt->GetAnchoredPosition().x, (300 - 270) * 2.0f, 1e-3f);
    EXPECT_NEAR(rt->GetAnchoredPosition().y, (500 - 480) * 2.0f, 1e-3f);
    // The layout pass must keep the widget where it was put, now working from the updated anchored
    // position.
    UISystem::Get().LayoutNow();
    EXPECT_NEAR(rt->position().x, 300, 1e-3f);
    // Setting the anchored position afterwards wins again.
    rt->SetAnchoredPosition({0, 0});
    EXPECT_NEAR(rt->position().x, 270, 1e-3f);
}

// Upright, the widget covers 170 to 370 across and 455 to 505 up. Turned by 90° it covers 245 to
// 295 and 380 to 580, so (270, 570) becomes a hit and (365, 480) a miss.
TEST_F(RectTransformTest, HitTestsFollowRotationScaleAndCollapse) {
    RectTransform* rt = Widget();
    rt->sizeDelta = {400, 100};  // 200 × 50 pixels around (270, 480)
    struct Case {
        const char* what;
        float rotation, scale;
        Vector2 point;
        bool hit;
    };
    // Scale 2 widens it to 70 to 470 pixels, which takes in 460. At scale 0 there is no area left,
    // so even the centre must miss.
    const Case cases[] = {
        {"centre", 0, 1, {270, 480}, true},
        {"inside the long side", 0, 1, {365, 480}, true},
        {"past the short side", 0, 1, {270, 510}, false},
        {"rotated 90: now tall", 90, 1, {270, 570}, true},
        {"rotated 90: no longer wide", 90, 1, {365, 480}, false},
        {"scaled up", 0, 2, {460, 480}, true},
        {"collapsed to zero scale", 0, 0, {270, 480}, false},
    };
    for (const auto& c : cases) {
        // Rotation and scale are both set for every row, so nothing carries over from the row
        // before.
        rt->SetLocalEulerAngles({0, 0, c.rotation});
        rt->SetLocalScale({c.scale, c.scale, 1});
        EXPECT_EQ(rt->ContainsScreenPoint(c.point), c.hit) << c.what;
    }
}

// The rectangle from the template is stretched along the bottom edge: 300 units high and 40 up
// become 150 and 20 pixels, across the full width of 540.
TEST_F(RectTransformTest, TemplatesWriteTheRectangleUnderRect) {
    GameObject* proto = LoadTemplateFromString(R"({"name": "Panel", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 0],
        "pivot": [0.5, 0], "sizeDelta": [0, 300], "anchoredPosition": [0, 40]}})");
    ASSERT_TRUE(proto);
    GameObject* go = Instantiate(proto, canvas->transform());
    auto* rt = dynamic_cast<RectTransform*>(go->transform());
    ASSERT_TRUE(rt);
    EXPECT_EQ(rt->screenRect(), Rect(0, 20, 540, 150));
    // Checks as well that neither loading nor instantiating the template logged an error, which
    // the rectangle alone would not show.
    EXPECT_FALSE(log().HasError());
}

}  // namespace
}  // namespace engine
