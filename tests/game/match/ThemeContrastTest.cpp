// Every level theme, drawn as the game draws it (its scene, light, fog and overview), keeps walls and raised
// platforms clearly brighter or darker than the floor: mean luminance of their pixels, compared as a
// contrast ratio. A second frame with flat unlit colours tells which pixel shows what.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/SceneManager.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Application.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "game/core/ConfigLoader.h"
#include "game/core/GameEnums.h"
#include "game/flow/GameManager.h"
#include "game/match/CameraManager.h"
#include "game/match/LevelController.h"
#include "support/TempDir.h"

namespace Tamblewick {
namespace {

// Both the window size asked of the run and the size Read demands of a captured frame, so the two
// cannot drift apart.
constexpr int kWidth = 360, kHeight = 640;
constexpr size_t kGallery = 13;  // the museum: walls, low walls and a raised gallery

// Result for one theme. While Measure runs, the doubles hold sums; at its end they hold means. If
// a frame could not be read, or a surface never showed, the count stays 0 and so does the mean.
struct ThemeShot {
    int id = 0;
    double wall = 0, floor = 0, platform = 0;  // mean relative luminance
    int wallPx = 0, floorPx = 0, platformPx = 0;
};

// Turns an sRGB byte into linear light, since averaging the encoded bytes would misjudge
// brightness. Byte 128 is 0.502 encoded but about 0.216 linear. The straight branch covers the
// darkest values, up to byte 10.
double Linear(std::uint8_t c) {
    const double v = c / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

// Puts the brighter value on top, so the order of the arguments does not matter and the result is
// at least 1. Means of 0.30 and 0.10 give 0.35 / 0.15 = 2.33. The added 0.05 also keeps the
// divisor above zero for pure black.
double Ratio(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

// Builds the gallery level once per theme, snaps the overview to it, keeps a lit frame, then paints walls
// red, platforms blue and floors green without light or fog for the mask frame.
class ThemeWalker : public engine::Component {
public:
    // Must hold at least one theme before the first Update, because Build reads themes[0] first.
    // The out pointer must be set by then too; the vector behind it belongs to the test.
    std::vector<LevelBGCfg> themes;
    std::vector<ThemeShot>* out = nullptr;

    // Advances at most one step per frame: kStart builds the first theme, then kWaitView, kLit and
    // kMask repeat for each theme until the last one quits the run.
    void Update() override {
        GameManager* gm = GameManager::Instance();
        CameraManager* cam = CameraManager::Instance();
        // Frames without a level or camera are skipped without counting. After the last theme,
        // done_ keeps any further frame from measuring with theme_ past the end of the list.
        if (!gm || !cam || !gm->CurLevelCtrl() || done_) return;
        if (step_ == kStart) {
            // The UI would cover parts of the level in both frames. This happens once, before the
            // first build.
            if (engine::GameObject* ui = engine::GameObject::Find("UIManager"))
                if (auto* canvas = ui->GetComponent<engine::Canvas>()) canvas->SetEnabled(false);
            Build(*gm);
            return;
        }
        LevelController* level = gm->CurLevelCtrl();
        switch (step_) {
            case kWaitView:
                // The wait is for the camera to aim at the level just built, not at an older one.
                // It has no limit of its own; the run's frame limit ends it.
                if (cam->TargetTrans() != level->transform() || cam->viewType() != CameraViewType::Level) return;
                if (++frames_ < 2) return;
                cam->ImmediateLookAt();
                step_ = kLit, frames_ = 0;
                return;
            case kLit:
                // Acts on the third Update after the snap, so the picture read was drawn from the
                // final camera position. Read must come before Paint, which replaces the materials
                // being measured.
                if (++frames_ < 3) return;
                Read(lit_);
                Paint(*level);
                step_ = kMask, frames_ = 0;
                return;
            case kMask:
                // The mask must come from a frame drawn after Paint; reading at once would return
                // the lit picture again.
                if (++frames_ < 2) return;
                Read(mask_);
                Measure();
                // The fog switch is static and outlives the level, so it goes back before the next
                // theme is drawn.
                engine::RenderSettings::fog = fog_;
                // Measure has to run before this increment because it takes the id from
                // themes[theme_]. With five themes, theme_ goes from 0 to 4 and the fifth pass
                // makes it 5, which ends the walk.
                if (++theme_ >= themes.size()) {
                    done_ = true;
                    engine::Application::Quit();
                    return;
                }
                Build(*gm);
                return;
            default: return;
        }
    }

private:
    enum Step { kStart, kWaitView, kLit, kMask };

    void Build(GameManager& gm) {
        const LevelBGCfg& t = themes[theme_];
        // Keys 0 and -1 both get a list holding just this theme, so a lookup under either one can
        // pick nothing else.
        gm.SetLevelBGCfgs({{0, {t}}, {-1, {t}}});
        gm.LevelType = LevelType::Normal;
        // Works on a copy, so the changed Order stays out of the manager's list. The at() call
        // throws if the list has no entry 13.
        LevelCfg cfg = gm.levelCfgs().at(kGallery);
        cfg.Order = static_cast<int>(kGallery);  // past the first level: the theme's materials apply
        gm.LoadLevelScene(cfg);
        step_ = kWaitView, frames_ = 0;
    }

    // Recolours the level in place. The camera stays where it was for the lit frame, so byte i of
    // both frames belongs to the same spot on screen.
    void Paint(LevelController& level) {
        auto flat = [](float r, float g, float b) {
            auto m = std::make_shared<engine::Material>("Unlit");
            m->color = {r, g, b, 1};
            return m;
        };
        const auto red = flat(1, 0, 0), green = flat(0, 1, 0), blue = flat(0, 0, 1);
        std::vector<engine::MeshRenderer*> rs;
        if (engine::Transform* walls = level.transform()->Find("WallObjs"))
            walls->gameObject()->GetComponentsInChildren<engine::MeshRenderer>(rs);
        // Only objects named exactly "Platform" turn blue; all other meshes under WallObjs count
        // as walls, low ones included.
        for (engine::MeshRenderer* r : rs) r->SetMaterials({r->gameObject()->name == "Platform" ? blue : red});
        // Without this, a level lacking FloorObjs would have its walls repainted green.
        rs.clear();
        if (engine::Transform* floors = level.transform()->Find("FloorObjs"))
            floors->gameObject()->GetComponentsInChildren<engine::MeshRenderer>(rs);
        for (engine::MeshRenderer* r : rs) r->SetMaterials({green});
        fog_ = engine::RenderSettings::fog;
        engine::RenderSettings::fog = false;
    }

    // A failed read or an unexpected size leaves the buffer empty. Measure then counts nothing and
    // the test stops at its pixel minimums.
    void Read(std::vector<std::uint8_t>& px) {
        int w = 0, h = 0;
        if (!engine::Renderer::Get().ReadPixels(px, w, h) || w != kWidth || h != kHeight) px.clear();
    }

    void Measure() {
        ThemeShot s;
        s.id = themes[theme_].Id;
        // Two failed reads have equal sizes too, hence the extra test for an empty buffer.
        if (lit_.size() == mask_.size() && !lit_.empty())
            for (size_t i = 0; i + 3 < mask_.size(); i += 4) {
                const int r = mask_[i], g = mask_[i + 1], b = mask_[i + 2];
                const double l = 0.2126 * Linear(lit_[i]) + 0.7152 * Linear(lit_[i + 1]) + 0.0722 * Linear(lit_[i + 2]);
                // The limits accept nearly pure colours only. An edge pixel blended from red and
                // green, such as 128, 128, 0, fits no group and is left out of the means.
                if (r > 240 && g < 15 && b < 15) s.wall += l, ++s.wallPx;
                else if (g > 240 && r < 15 && b < 15) s.floor += l, ++s.floorPx;
                else if (b > 240 && r < 15 && g < 15) s.platform += l, ++s.platformPx;
            }
        if (s.wallPx) s.wall /= s.wallPx;
        if (s.floorPx) s.floor /= s.floorPx;
        if (s.platformPx) s.platform /= s.platformPx;
        out->push_back(s);
    }

    size_t theme_ = 0;
    Step step_ = kStart;
    int frames_ = 0;
    bool done_ = false, fog_ = true;
    std::vector<std::uint8_t> lit_, mask_;
};

TEST(ThemeContrast, WallsAndPlatformsStandOutFromTheFloorUnderEveryTheme) {
    // Has to be set before Application::Run brings up video; the 1 replaces a value already in the
    // environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::test::TempDir data{"tamblewick-themes"};
    engine::EngineConfig config;
    config.assetDir = TAMBLEWICK_ASSET_DIR;
    config.dataDir = data.path();
    config.headless = false;
    config.seed = 3;
    engine::RunOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.frames = 3000;  // a stuck walk ends the run instead of hanging the test
    std::vector<ThemeShot> shots;
    size_t themeCount = 0;
    const int status = engine::Application::Run(config, options, [&] {
        std::map<int, std::vector<LevelBGCfg>> byType;
        if (!ConfigLoader::LoadLevelBGCfgs(byType)) return false;
        engine::GameObject* go = engine::GameObject::Create("ThemeWalker");
        // The walker is created before the game scene loads and has to survive that load.
        engine::DontDestroyOnLoad(go);
        auto* walker = go->AddComponent<ThemeWalker>();
        for (const auto& [type, list] : byType) walker->themes.insert(walker->themes.end(), list.begin(), list.end());
        themeCount = walker->themes.size();
        walker->out = &shots;
        return engine::SceneManager::Get().LoadScene("Game");
    });
    ASSERT_EQ(status, 0) << "the off-screen GL run failed (Mesa llvmpipe and EGL needed)";
    ASSERT_GT(themeCount, 0u);
    // A walk cut short by the frame limit leaves fewer shots than themes and fails here.
    ASSERT_EQ(shots.size(), themeCount);
    for (const ThemeShot& s : shots) {
        SCOPED_TRACE("theme " + std::to_string(s.id));
        // Enough of each to measure: the overview shows the whole level.
        ASSERT_GT(s.wallPx, 500);
        ASSERT_GT(s.floorPx, 5000);
        ASSERT_GT(s.platformPx, 200);
        // Works in both directions: beside a floor of 0.20, walls pass at 0.325 or brighter, or at
        // about 0.117 or darker.
        EXPECT_GE(Ratio(s.wall, s.floor), 1.5) << "walls " << s.wall << " floor " << s.floor;
        EXPECT_GE(Ratio(s.platform, s.floor), 1.5) << "platform " << s.platform << " floor " << s.floor;
        std::printf("theme %d: wall %.3f floor %.3f platform %.3f, wall/floor %.2f, platform/floor %.2f\n", s.id,
                    s.wall, s.floor, s.platform, Ratio(s.wall, s.floor), Ratio(s.platform, s.floor));
    }
}

}  // namespace
}  // namespace Tamblewick
