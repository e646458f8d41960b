// The real renderer on Mesa's software rasteriser, off-screen (no X server): a small scene of coloured
// boxes with fog and a line of Chinese text, checked pixel by pixel in its screenshot.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/TempDir.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace engine {
namespace {

// Runs the whole application for three frames without a window, saves a screenshot and checks
// chosen pixels in it. The scene is built in the callback given to Application::Run, where the
// camera also projects each Probe's world point to a picture pixel. Probes, text rectangle and fog
// colour live outside the callback so that they are still there once the run is over. The PNG is
// then loaded into a Picture, and colours are compared by range because lighting and rasterising
// shift exact values.
struct Probe {
    const char* what;
    Vector3 world;
    int x = 0, y = 0;  // pixels from the top-left of the picture
};

struct Picture {
    int w = 0, h = 0;
    std::vector<unsigned char> px;
    // Four bytes per pixel, rows from the top. There is no range check, so x and y must lie inside
    // the picture.
    const unsigned char* At(int x, int y) const { return &px[(static_cast<size_t>(y) * w + x) * 4]; }
};

std::shared_ptr<Material> Paint(const Color& c) {
    auto m = std::make_shared<Material>();
    m->color = c;
    return m;
}

// p is the centre of the box, so its faces lie size / 2 away from it.
void Box(const Vector3& p, float size, const std::shared_ptr<Material>& m) {
    GameObject* go = GameObject::Create("Box");
    go->transform()->SetPosition(p);
    go->transform()->SetLocalScale({size, size, size});
    go->AddComponent<MeshRenderer>()->SetMaterial(m);
}

TEST(RenderSmokeTest, DrawsLitFoggedBoxesAndChineseText) {
    // SDL reads this when its video starts, so it has to be set before Application::Run; the 1
    // replaces a value already in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    test::TempDir dir{"tamblewick-shot"};
    const std::string shot = dir.path() + "/frame.png";
    // The first four points are box centres, whose pixels show the front of the box. The last two
    // sit 0.01 inside a face of the green box: its top is at 0.5 + 0.75 = 1.25 and its left side
    // at 2 - 0.75 = 1.25.
    std::vector<Probe> probes = {{"red box", {-2, 0.5f, 4}},        {"green box", {2, 0.5f, 4}},
                                 {"blue box", {0, 0.5f, 8}},        {"far box in fog", {0, 1.5f, 60}},
                                 {"green top face", {2, 1.24f, 4}}, {"green left face", {1.26f, 0.5f, 4}}};
    Rect textRect;
    Color fogColor{0.6f, 0.65f, 0.7f, 1};

    EngineConfig config;
    config.assetDir = TAMBLEWICK_ASSET_DIR;
    config.headless = false;
    RunOptions options;
    options.frames = 3;
    options.width = 360;
    options.height = 640;
    options.screenshot = shot;
    int status = Application::Run(config, options, [&] {
        RenderSettings::fog = true;
        RenderSettings::fogColor = fogColor;
        // The near boxes are roughly 9 to 12 units from the camera and stay clear of fog; the
        // yellow one is about 64 away, well past the end at 40.
        RenderSettings::fogStartDistance = 15;
        RenderSettings::fogEndDistance = 40;
        GameObject* cam = GameObject::Create("Cam");
        cam->transform()->SetPosition({0, 3, -4});
        cam->transform()->LookAt(Vector3{0, 0.5f, 6});
        auto* camera = cam->AddComponent<Camera>();
        camera->backgroundColor = {0.1f, 0.1f, 0.1f, 1};
        GameObject* sun = GameObject::Create("Sun");
        // Pitched 45 degrees and turned 20, the light meets the top face with a cosine of about
        // 0.71 and the left face with about 0.24.
        sun->transform()->SetEulerAngles({45, 20, 0});
        sun->AddComponent<Light>();
        Box(probes[0].world, 1.5f, Paint({1, 0, 0, 1}));
        Box(probes[1].world, 1.5f, Paint({0, 1, 0, 1}));
        Box(probes[2].world, 2.0f, Paint({0, 0, 1, 1}));
        Box(probes[3].world, 4.0f, Paint({1, 1, 0, 1}));
        // Done here because the camera belongs to the running scene, while the pixels are needed
        // after Run returns.
        for (auto& p : probes) {
            Vector3 s = camera->WorldToScreenPoint(p.world);
            p.x = static_cast<int>(s.x);
            // Screen y counts up from the bottom and picture rows count down from the top: y = 0
            // becomes row 639 of 640.
            p.y = Screen::height() - 1 - static_cast<int>(s.y);
        }
        GameObject* canvas = GameObject::CreateWithTransform("Canvas", "RectTransform");
        canvas->AddComponent<Canvas>();
        GameObject* label = GameObject::CreateWithTransform("Label", "RectTransform");
        label->transform()->SetParent(canvas->transform(), false);
        auto* rt = static_cast<RectTransform*>(label->transform());
        // Both anchors lie on the top edge and span its full width, so the zero in sizeDelta adds
        // no width and the 200 is the height. The pivot at the top makes the band hang down from
        // that edge.
        rt->anchorMin = {0, 1};
        rt->anchorMax = {1, 1};
        rt->pivot = {0.5f, 1};
        rt->sizeDelta = {0, 200};
        auto* text = label->AddComponent<Text>();
        text->text = "捉迷藏 测试";
        text->fontSize = 120;
        text->alignment = TextAnchor::MiddleCenter;
        // Read after the layout fields are set, since the rectangle follows from them.
        textRect = rt->screenRect();
        return true;
    });
    ASSERT_EQ(status, 0) << "the off-screen GL run failed (Mesa llvmpipe and EGL needed)";
    ASSERT_TRUE(std::filesystem::exists(shot));

    Picture pic;
    int n = 0;
    // The final 4 asks for RGBA whatever the file holds, which is the layout At expects; n
    // receives the file's own channel count.
    unsigned char* data = stbi_load(shot.c_str(), &pic.w, &pic.h, &n, 4);
    ASSERT_TRUE(data);
    pic.px.assign(data, data + static_cast<size_t>(pic.w) * pic.h * 4);
    stbi_image_free(data);
    ASSERT_EQ(pic.w, 360);
    ASSERT_EQ(pic.h, 640);

    // The channel must exceed 80 and beat both others by more than 40. The modulo wraps round, so
    // blue (2) is compared with red (0) and green (1).
    auto dominant = [&](const Probe& p, int channel) {
        const unsigned char* c = pic.At(p.x, p.y);
        return c[channel] > 80 && c[channel] > c[(channel + 1) % 3] + 40 && c[channel] > c[(channel + 2) % 3] + 40;
    };
    EXPECT_TRUE(dominant(probes[0], 0)) << probes[0].what;
    EXPECT_TRUE(dominant(probes[1], 1)) << probes[1].what;
    EXPECT_TRUE(dominant(probes[2], 2)) << probes[2].what;
    // Beyond the fog's end a yellow box is drawn in the fog colour.
    const unsigned char* far = pic.At(probes[3].x, probes[3].y);
    // Blue tells most here: the yellow paint has none, while the fog colour asks for 0.7 * 255 =
    // 178.5.
    EXPECT_NEAR(far[0], fogColor.r * 255, 6);
    EXPECT_NEAR(far[1], fogColor.g * 255, 6);
    EXPECT_NEAR(far[2], fogColor.b * 255, 6);
    // Lighting: the green box's top faces the sun, its left side only grazes it.
    EXPECT_GT(pic.At(probes[4].x, probes[4].y)[1], pic.At(probes[5].x, probes[5].y)[1] + 40);
    // The text band is background except where glyphs are: some of its pixels are near white.
    int bright = 0;
    // The rectangle is measured from the bottom, so its upper edge gives the first row: a band
    // from 440 to 640 covers rows 0 to 199.
    for (int y = static_cast<int>(pic.h - textRect.yMax()); y < static_cast<int>(pic.h - textRect.y); ++y)
        for (int x = 0; x < pic.w; ++x) {
            const unsigned char* c = pic.At(x, y);
            // Requiring all three channels above 200 leaves out the fog colour, whose brightest
            // channel is about 179, and the pure red, green and blue boxes.
            if (c[0] > 200 && c[1] > 200 && c[2] > 200) ++bright;
        }
    EXPECT_GT(bright, 500) << "no text drawn in the band";
    // Outside the band and the boxes the clear colour shows.
    const unsigned char* corner = pic.At(5, pic.h - 5);
    // The background of 0.1 is about 26 of 255, so 60 leaves a margin and still rules out fog or
    // text here.
    EXPECT_LT(corner[0], 60);
}

}  // namespace
}  // namespace engine
