// Text pictures: rendered once per string and size, tinted for colour, shared between equal texts.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Texture.h"
#include "engine/ui/DebugText.h"
#include "engine/ui/FontCache.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/EngineFixture.h"

namespace engine {
namespace {

class TextTest : public test::EngineFixture {
protected:
    Text* MakeText(const char* s) {
        GameObject* go = GameObject::CreateWithTransform("Label", "RectTransform");
        static_cast<RectTransform*>(go->transform())->sizeDelta = {600, 100};
        Text* t = go->AddComponent<Text>();
        t->text = s;
        t->fontSize = 40;
        return t;
    }
    std::vector<RenderDevice::UIVertex> v;
};

TEST_F(TextTest, RerendersOnlyWhenTheStringOrSizeChanges) {
    ASSERT_TRUE(FontCache::Get().available()) << "font " << FontCache::fontPath();
    Text* t = MakeText("金币 128");
    const long long before = FontCache::Get().renderCount();
    ASSERT_TRUE(t->Populate(v, 1));
    ASSERT_TRUE(t->mainTexture());
    EXPECT_GT(t->mainTexture()->width(), 40);  // Chinese and Latin both have glyphs
    t->color = Color::red();
    t->Populate(v, 1);
    t->Populate(v, 1);
    EXPECT_EQ(FontCache::Get().renderCount(), before + 1);
    EXPECT_FLOAT_EQ(v.back().g, 0.0f);  // the colour is a tint of the same picture
    t->text = "金币 129";
    t->Populate(v, 1);
    EXPECT_EQ(FontCache::Get().renderCount(), before + 2);
    t->fontSize = 60;
    t->Populate(v, 1);
    EXPECT_EQ(FontCache::Get().renderCount(), before + 3);
    // A second label with the same string and size shares the picture.
    Text* twin = MakeText("金币 129");
    twin->fontSize = 60;
    twin->Populate(v, 1);
    EXPECT_EQ(twin->mainTexture(), t->mainTexture());
    EXPECT_EQ(FontCache::Get().renderCount(), before + 3);
    // Nothing to draw for an empty string.
    t->text.clear();
    EXPECT_FALSE(t->Populate(v, 1));
}

TEST_F(TextTest, AlignmentPlacesThePictureInTheRectangle) {
    Text* t = MakeText("Tamblewick");
    auto* rt = t->rectTransform();
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
    rt->anchoredPosition = {100, 100};  // no canvas: a unit is a pixel; rectangle 600 × 100
    struct Case {
        TextAnchor anchor;
        bool left, right, top, bottom;  // which rectangle edges the picture touches
    };
    const Case cases[] = {{TextAnchor::UpperLeft, true, false, true, false},
                          {TextAnchor::LowerRight, false, true, false, true},
                          {TextAnchor::MiddleCenter, false, false, false, false}};
    for (const auto& c : cases) {
        t->alignment = c.anchor;
        v.clear();
        ASSERT_TRUE(t->Populate(v, 1));
        float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
        for (const auto& p : v) {
            x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        }
        EXPECT_EQ(x0 == 100, c.left) << static_cast<int>(c.anchor);
        EXPECT_EQ(x1 == 700, c.right) << static_cast<int>(c.anchor);
        EXPECT_EQ(y1 == 200, c.top) << static_cast<int>(c.anchor);
        EXPECT_EQ(y0 == 100, c.bottom) << static_cast<int>(c.anchor);
        EXPECT_GT(x0, 99);
        EXPECT_LT(x1, 701);
    }
}

TEST_F(TextTest, DebugTextLastsOneFrame) {
    DebugText::Draw(10, 10, "fps 60");
    DebugText::Draw(10, 40, "寻路 3 ms");
    EXPECT_EQ(DebugText::queuedCount(), 2);
    StepFrames(1);
    EXPECT_EQ(DebugText::queuedCount(), 0);
}

}  // namespace
}  // namespace engine
