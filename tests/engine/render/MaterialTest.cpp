// Material files, their properties and copies; broken content falls back with one error line.
#include <gtest/gtest.h>

#include "engine/content/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/Texture.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

namespace engine {
namespace {

// Loads materials, sprites and atlases from files written into a temporary asset folder and
// compares the resulting objects with the file contents. SetUp points the engine at that folder,
// then each test writes its files before asking Resources for them by key, without the extension.
// Since Resources shares loaded objects by key, one test checks that a copied Material can change
// without touching the shared one. Broken files must still give a usable object and name the
// culprit in the log.
class MaterialTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        UseAssetFolder(assets_.path());
    }
    void WritePng(const std::string& rel, int w, int h) {
        std::vector<unsigned char> px(w * h * 4, 200);
        // stb opens the target file but creates no folders, so the path is first written through
        // assets_.
        assets_.Write(rel, "");
        // The last argument is the row stride in bytes: w pixels of four channels with no padding.
        stbi_write_png((assets_.path() + "/" + rel).c_str(), w, h, 4, px.data(), w * 4);
    }
    test::TempDir assets_{"tamblewick-materials"};
};

TEST_F(MaterialTest, ReadsEveryPropertyOfTheFile) {
    WritePng("Tex/wood.png", 4, 2);
    assets_.Write("Mat/scan.mat.json", R"({"shader": "Scan", "color": "#FF000080", "mainTexture": "Tex/wood",
        "renderQueue": 3100, "floats": {"_Angle": 45}, "floatArrays": {"_FloatArray": [1, -1, 2.5]},
        "colors": {"_TintColor": [0.5, 0.25, 1, 1]}})");
    auto m = Resources::Load<Material>("Mat/scan");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->name, "scan");
    EXPECT_EQ(m->shader(), "Scan");
    EXPECT_EQ(m->lighting(), Material::Lighting::Scan);
    EXPECT_NEAR(m->color.r, 1.0f, 1e-6f);
    // The last two hex digits are alpha: 0x80 is 128 of 255, about 0.502.
    EXPECT_NEAR(m->color.a, 128 / 255.0f, 1e-3f);
    ASSERT_TRUE(m->mainTexture);
    EXPECT_EQ(m->mainTexture->width(), 4);
    EXPECT_EQ(m->renderQueue, 3100);
    EXPECT_TRUE(m->isTransparent());
    EXPECT_FLOAT_EQ(m->GetFloat("_Angle"), 45);
    // A name that was never set reads as 0 and logs nothing, as the HasError check below confirms.
    EXPECT_FLOAT_EQ(m->GetFloat("_Missing"), 0);
    EXPECT_EQ(m->GetFloatArray("_FloatArray"), (std::vector<float>{1, -1, 2.5f}));
    EXPECT_FLOAT_EQ(m->GetColor("_TintColor").g, 0.25f);
    // The draw colour is color times _TintColor per channel: red 1 * 0.5 = 0.5, green 0 * 0.25 =
    // 0, blue 0 * 1 = 0.
    EXPECT_FLOAT_EQ(m->drawColor().g, 0.0f);
    EXPECT_FLOAT_EQ(m->drawColor().b, 0.0f);
    EXPECT_FLOAT_EQ(m->drawColor().r, 0.5f);
    // "_Color" is another way to read the color field, not a separate stored property.
    EXPECT_EQ(m->GetColor("_Color"), m->color);
    EXPECT_FALSE(log().HasError());
    // Loaded once, shared by key.
    EXPECT_EQ(Resources::Load<Material>("Mat/scan"), m);
}

TEST_F(MaterialTest, ACopyIsAnIndependentInstance) {
    assets_.Write("Mat/wall.mat.json", R"({"color": [0.2, 0.4, 0.6], "renderQueue": 2010})");
    auto shared = Resources::Load<Material>("Mat/wall");
    // Copies the Material itself; copying the shared_ptr would leave both names on the cached
    // object, and the edits below would reach its other users.
    auto copy = std::make_shared<Material>(*shared);
    copy->renderQueue = 1900;
    copy->SetFloatArray("_FloatArray", std::vector<float>(256, -1.0f));
    EXPECT_EQ(shared->renderQueue, 2010);
    EXPECT_TRUE(shared->GetFloatArray("_FloatArray").empty());
    EXPECT_EQ(copy->GetFloatArray("_FloatArray").size(), 256u);
    EXPECT_EQ(copy->color, shared->color);
    EXPECT_FALSE(copy->isTransparent());
}

TEST_F(MaterialTest, BrokenContentLogsTheFileAndFallsBack) {
    struct Case {
        const char* file;
        const char* text;
        const char* error;
    };
    // The first case pins the reported position: the brace is column 1, the n column 2, and the o
    // where parsing gives up column 3.
    const Case cases[] = {
        {"Mat/bad", "{not json", "malformed JSON at line 1, column 3"},
        {"Mat/nocolor", R"({"color": "red"})", "\"color\""},
        {"Mat/notex", R"({"mainTexture": "Tex/none"})", "Tex/none"},
        {"Mat/queue", R"({"renderQueue": "late"})", "\"renderQueue\""},
    };
    for (const auto& c : cases) {
        assets_.Write(std::string(c.file) + ".mat.json", c.text);
        // Emptied per case so that the count of exactly one error covers just this file.
        log().Clear();
        auto m = Resources::Load<Material>(c.file);
        ASSERT_TRUE(m) << c.file;
        ASSERT_EQ(log().Errors().size(), 1u) << c.file;
        EXPECT_NE(log().Errors()[0].find(std::string(c.file) + ".mat.json"), std::string::npos) << log().Errors()[0];
        EXPECT_NE(log().Errors()[0].find(c.error), std::string::npos) << log().Errors()[0];
    }
    // A missing picture shows magenta rather than nothing.
    auto notex = Resources::Load<Material>("Mat/notex");
    EXPECT_EQ(notex->mainTexture, Texture::Missing());
}

TEST_F(MaterialTest, SpritesComeFromPicturesAndNamedAtlasRegions) {
    WritePng("UI/skins.png", 64, 32);
    assets_.Write("UI/skins.atlas.json",
                  R"({"texture": "UI/skins", "sprites": {"cat": [0, 0, 16, 8], "dog": [16, 8, 32, 24],
        "broken": [1, 2]}})");
    auto atlas = Resources::Load<SpriteAtlas>("UI/skins");
    ASSERT_TRUE(atlas);
    // Two of the three regions count: "broken" has two numbers instead of four and is left out
    // without failing the whole atlas.
    EXPECT_EQ(atlas->spriteCount(), 2);
    EXPECT_TRUE(log().ContainsError("\"broken\""));
    auto dog = atlas->GetSprite("dog");
    ASSERT_TRUE(dog);
    EXPECT_EQ(atlas->GetSprite("cow"), nullptr);
    // Top-left in the file; bottom-left in the sprite.
    EXPECT_EQ(dog->rect, Rect(16, 0, 32, 24));
    // The file's y of 8 becomes 32 - 8 - 24 = 0 from the bottom. Divided by the 64x32 texture, u
    // runs from 16/64 = 0.25 to 48/64 = 0.75 and v from 0 to 24/32 = 0.75.
    float u0, v0, u1, v1;
    dog->GetUV(u0, v0, u1, v1);
    EXPECT_FLOAT_EQ(u0, 0.25f);
    EXPECT_FLOAT_EQ(u1, 0.75f);
    EXPECT_FLOAT_EQ(v0, 0.0f);
    EXPECT_FLOAT_EQ(v1, 0.75f);
    // The same key loaded as a Sprite gives the full picture, and it shares the atlas's texture
    // instead of loading a second one.
    auto whole = Resources::Load<Sprite>("UI/skins");
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->rect, Rect(0, 0, 64, 32));
    EXPECT_EQ(whole->texture, atlas->texture);
}

}  // namespace
}  // namespace engine
