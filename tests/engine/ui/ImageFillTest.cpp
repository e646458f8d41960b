// Filled images: the drawn part of the rectangle for horizontal, vertical and radial fills.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineFixture.h"

namespace engine {
namespace {

// The three cross products tell on which side of each edge the point lies. Mixed signs mean
// outside, so either winding order works. A zero counts for neither sign, which makes points on an
// edge belong to the triangle.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    auto side = [](Vector2 p1, Vector2 p2, Vector2 p3) {
        return (p1.x - p3.x) * (p2.y - p3.y) - (p2.x - p3.x) * (p1.y - p3.y);
    };
    float d1 = side(p, a, b), d2 = side(p, b, c), d3 = side(p, c, a);
    bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
    return !(neg && pos);
}

// Reads the fill as a plain triangle list in unit-square coordinates, three points per triangle.
// An empty list covers nothing.
bool Covered(const Image& img, Vector2 p) {
    std::vector<Vector2> tri;
    img.FillShape(tri);
    // Adding to the index avoids size() - 2, which would wrap around to a huge number for an empty
    // list.
    for (size_t i = 0; i + 2 < tri.size(); i += 3)
        if (InTriangle(p, tri[i], tri[i + 1], tri[i + 2])) return true;
    return false;
}

// A point of the unit square at `degrees` clockwise from straight up, 0.4 from the centre.
Vector2 Clock(float degrees) {
    // Sine goes to x and cosine to y, so 0 points up and angles grow clockwise: 90 gives (0.9,
    // 0.5). Negative angles lie on the left.
    float r = degrees * 3.14159265f / 180.0f;
    return {0.5f + 0.4f * std::sin(r), 0.5f + 0.4f * std::cos(r)};
}

class ImageFillTest : public test::EngineFixture {
protected:
    Image* MakeImage() { return GameObject::CreateWithTransform("Img", "RectTransform")->AddComponent<Image>(); }
};

// Points are probed on both sides of the angle where the fill should end, so neither the number
// nor the order of the triangles is fixed by the test.
TEST_F(ImageFillTest, Radial360FromTheTopClockwise) {
    Image* img = MakeImage();
    img->type = Image::Type::Filled;
    img->fillMethod = Image::FillMethod::Radial360;
    img->fillOrigin = 2;  // top
    struct Case {
        float amount, probeDegrees;
        bool covered;
    };
    // The fill ends at amount × 360°: 0.25 stops at 90°, so 80 is inside and 100 outside, and 350
    // would be covered only by a fill running the wrong way.
    const Case cases[] = {
        {0.25f, 10, true}, {0.25f, 80, true},  {0.25f, 100, false}, {0.25f, 350, false},
        {0.5f, 170, true}, {0.5f, 190, false}, {0.75f, 260, true},  {0.75f, 280, false},
        {0.3f, 100, true}, {0.3f, 115, false},  // 108° ends between the corners
        {1.0f, 359, true}, {0.0f, 10, false},
    };
    for (const auto& c : cases) {
        img->fillAmount = c.amount;
        EXPECT_EQ(Covered(*img, Clock(c.probeDegrees)), c.covered)
            << "amount " << c.amount << " at " << c.probeDegrees << "°";
    }
    // Counter-clockwise mirrors it.
    img->fillClockwise = false;
    img->fillAmount = 0.25f;
    EXPECT_TRUE(Covered(*img, Clock(-80)));
    EXPECT_FALSE(Covered(*img, Clock(80)));
}

// The fill method stays at its default, which the probes expect to sweep around the centre. A
// quarter from the bottom spans 180° to 270°, so 190 and 260 are in and 170 is out.
TEST_F(ImageFillTest, RadialFromTheBottomAndOutOfRangeAmounts) {
    Image* img = MakeImage();
    img->type = Image::Type::Filled;
    img->fillOrigin = 0;  // bottom, clockwise: towards the left side first
    img->fillAmount = 0.25f;
    EXPECT_TRUE(Covered(*img, Clock(190)));
    EXPECT_TRUE(Covered(*img, Clock(260)));
    EXPECT_FALSE(Covered(*img, Clock(170)));
    img->fillAmount = 7;  // clamped to a full disc
    // Clockwise from the bottom, 170 lies 350° into the sweep, so it is covered only when the disc
    // is nearly full.
    EXPECT_TRUE(Covered(*img, Clock(170)));
    // NaN fails every ordered comparison, so an ordinary clamp can let it through; the shape must
    // come out empty.
    img->fillAmount = std::nanf("");
    std::vector<Vector2> tri;
    img->FillShape(tri);
    EXPECT_TRUE(tri.empty());
}

// Origin 0 fills from the left or the bottom, origin 1 from the right or the top. With 0.3 from
// the right the fill covers x from 0.7 to 1, so 0.75 is in and 0.65 is out.
TEST_F(ImageFillTest, HorizontalAndVerticalFromEitherEdge) {
    Image* img = MakeImage();
    img->type = Image::Type::Filled;
    struct Case {
        Image::FillMethod method;
        int origin;
        float amount;
        Vector2 probe;
        bool covered;
    };
    const Case cases[] = {
        {Image::FillMethod::Horizontal, 0, 0.3f, {0.25f, 0.5f}, true},
        {Image::FillMethod::Horizontal, 0, 0.3f, {0.35f, 0.5f}, false},
        {Image::FillMethod::Horizontal, 1, 0.3f, {0.75f, 0.5f}, true},
        {Image::FillMethod::Horizontal, 1, 0.3f, {0.65f, 0.5f}, false},
        {Image::FillMethod::Vertical, 0, 0.5f, {0.5f, 0.45f}, true},
        {Image::FillMethod::Vertical, 1, 0.5f, {0.5f, 0.45f}, false},
    };
    for (const auto& c : cases) {
        img->fillMethod = c.method;
        img->fillOrigin = c.origin;
        img->fillAmount = c.amount;
        EXPECT_EQ(Covered(*img, c.probe), c.covered) << static_cast<int>(c.method) << " origin " << c.origin;
    }
    // Simple images ignore the amount.
    img->type = Image::Type::Simple;
    img->fillAmount = 0;
    EXPECT_TRUE(Covered(*img, {0.9f, 0.9f}));
}

TEST_F(ImageFillTest, VerticesLandOnTheRectangleInScreenPixels) {
    Image* img = MakeImage();
    auto* rt = img->rectTransform();
    // With no parent rectangle and anchors and pivot at zero, the anchored position is the
    // lower-left corner itself, at (10, 20).
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
    rt->sizeDelta = {200, 100};
    rt->anchoredPosition = {10, 20};
    img->type = Image::Type::Filled;
    img->fillMethod = Image::FillMethod::Horizontal;
    img->fillAmount = 0.5f;
    img->color = {1, 0, 0, 0.5f};
    std::vector<RenderDevice::UIVertex> v;
    ASSERT_TRUE(img->Populate(v, 0.5f));  // a canvas group at half alpha
    // One filled rectangle is two triangles of three vertices. This check stops the test early,
    // because the loop below would pass on an empty list.
    ASSERT_EQ(v.size(), 6u);
    float maxX = 0;
    for (const auto& p : v) {
        maxX = std::fmax(maxX, p.x);
        // The image's own alpha is multiplied by the group's: 0.5 × 0.5.
        EXPECT_FLOAT_EQ(p.a, 0.25f);
    }
    EXPECT_FLOAT_EQ(maxX, 110.0f);  // 10 + half of 200 (no canvas: one unit per pixel)
}

}  // namespace
}  // namespace engine
