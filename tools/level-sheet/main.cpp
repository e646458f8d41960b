// level-sheet: renders every level of the level table, then the award level, in the game's overview at
// 720 × 1280 (off screen, through the game's own scene, level choice and themes) and writes one contact
// sheet PNG, five levels a row, each shot at half size.
//   level-sheet [--asset-dir DIR] [--seed N] OUT.png
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/content/SceneManager.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/Application.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "game/core/DataManager.h"
#include "game/core/GameEnums.h"
#include "game/flow/GameManager.h"
#include "game/match/CameraManager.h"
#include "game/match/LevelController.h"

namespace {

constexpr int kShotWidth = 720, kShotHeight = 1280;
constexpr int kPerRow = 5;
constexpr int kGap = 8;  // [px] between tiles on the sheet

struct Shot {
    std::string name;
    std::vector<std::uint8_t> rgba;
};

// Tiles at half size, kPerRow a row, on a dark ground.
std::vector<std::uint8_t> Sheet(const std::vector<Shot>& shots, int& width, int& height) {
    const int tw = kShotWidth / 2, th = kShotHeight / 2;
    const int rows = (static_cast<int>(shots.size()) + kPerRow - 1) / kPerRow;
    width = kPerRow * tw + (kPerRow + 1) * kGap;
    height = rows * th + (rows + 1) * kGap;
    std::vector<std::uint8_t> out(static_cast<size_t>(width) * height * 4, 0);
    for (size_t i = 0; i < out.size(); i += 4) out[i] = out[i + 1] = out[i + 2] = 40, out[i + 3] = 255;
    for (size_t k = 0; k < shots.size(); ++k) {
        const int ox = kGap + static_cast<int>(k % kPerRow) * (tw + kGap);
        const int oy = kGap + static_cast<int>(k / kPerRow) * (th + kGap);
        const std::vector<std::uint8_t>& px = shots[k].rgba;
        for (int y = 0; y < th; ++y)
            for (int x = 0; x < tw; ++x)
                for (int c = 0; c < 4; ++c) {
                    int sum = 0;
                    for (int dy = 0; dy < 2; ++dy)
                        for (int dx = 0; dx < 2; ++dx)
                            sum += px[(static_cast<size_t>(2 * y + dy) * kShotWidth + (2 * x + dx)) * 4 + c];
                    out[(static_cast<size_t>(oy + y) * width + (ox + x)) * 4 + c] = static_cast<std::uint8_t>(sum / 4);
                }
    }
    return out;
}

// Walks through the levels one after another: build, wait for the overview, snap the camera to it,
// let two frames draw, keep the picture.
class SheetDriver : public engine::Component {
public:
    std::string out;         // the sheet's file
    int* result_ = nullptr;  // set to 0 once the sheet is written

    void Update() override {
        using namespace Tamblewick;
        GameManager* gm = GameManager::Instance();
        DataManager* dm = DataManager::Instance();
        CameraManager* cam = CameraManager::Instance();
        if (!gm || !dm || !cam) return;
        if (!started_) {
            if (!gm->CurLevelCtrl()) return;
            started_ = true;
            // The overview without the screens over it.
            if (engine::GameObject* ui = engine::GameObject::Find("UIManager"))
                if (auto* canvas = ui->GetComponent<engine::Canvas>()) canvas->SetEnabled(false);
            Next(*gm, *dm);
            return;
        }
        LevelController* level = gm->CurLevelCtrl();
        if (!level) {
            engine::Log::Error("level-sheet: level " + std::to_string(index_) + " was not built");
            engine::Application::Quit();
            return;
        }
        if (!snapped_) {
            // The level points the camera at itself 0.3 s after it is built; the preset is copied at the
            // end of the next frame, then the camera can jump to it.
            if (cam->TargetTrans() != level->transform() || cam->viewType() != CameraViewType::Level) return;
            if (++framesOnTarget_ < 2) return;
            cam->ImmediateLookAt();
            snapped_ = true;
            framesDrawn_ = 0;
            return;
        }
        if (++framesDrawn_ < 3) return;
        Shot shot;
        shot.name = level->levelCfg().Name;
        int w = 0, h = 0;
        if (!engine::Renderer::Get().ReadPixels(shot.rgba, w, h) || w != kShotWidth || h != kShotHeight) {
            engine::Log::Error("level-sheet: no " + std::to_string(kShotWidth) + " x " + std::to_string(kShotHeight) +
                               " picture of " + shot.name);
            engine::Application::Quit();
            return;
        }
        std::printf("level-sheet: %s\n", shot.name.c_str());
        shots.push_back(std::move(shot));
        ++index_;
        if (index_ > static_cast<int>(gm->levelCfgs().size())) {
            int w = 0, h = 0;
            const std::vector<std::uint8_t> sheet = Sheet(shots, w, h);
            if (engine::Renderer::WritePng(out, w, h, sheet)) {
                std::printf("level-sheet: %zu levels on %s (%d x %d)\n", shots.size(), out.c_str(), w, h);
                *result_ = 0;
            }
            engine::Application::Quit();
            return;
        }
        Next(*gm, *dm);
    }

private:
    void Next(Tamblewick::GameManager& gm, Tamblewick::DataManager& dm) {
        const bool award = index_ == static_cast<int>(gm.levelCfgs().size());
        gm.LevelType = award ? Tamblewick::LevelType::Award : Tamblewick::LevelType::Normal;
        if (!award) dm.SetLevel(index_);
        gm.LoadLevelSceneWithLevelOpr();
        snapped_ = false;
        framesOnTarget_ = 0;
    }

    std::vector<Shot> shots;
    bool started_ = false, snapped_ = false;
    int index_ = 0, framesOnTarget_ = 0, framesDrawn_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    engine::EngineConfig config;
    config.assetDir = TAMBLEWICK_ASSET_DIR;
    config.seed = 7;
    std::string out;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--asset-dir" && i + 1 < argc) config.assetDir = argv[++i];
        else if (a == "--seed" && i + 1 < argc) config.seed = std::strtoull(argv[++i], nullptr, 10);
        else if (a == "--help" || a.rfind("--", 0) == 0 || !out.empty()) {
            std::printf("usage: level-sheet [--asset-dir DIR] [--seed N] OUT.png\n");
            return a == "--help" ? 0 : 2;
        } else out = a;
    }
    if (out.empty()) {
        std::printf("usage: level-sheet [--asset-dir DIR] [--seed N] OUT.png\n");
        return 2;
    }
    // Drawn off screen; the profile the walk changes lives in a folder of its own.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::error_code ec;
    const std::filesystem::path data =
        std::filesystem::temp_directory_path(ec) / ("level-sheet-" + std::to_string(config.seed));
    std::filesystem::remove_all(data, ec);
    std::filesystem::create_directories(data, ec);
    config.dataDir = data.string();
    config.headless = false;
    engine::RunOptions options;
    options.width = kShotWidth;
    options.height = kShotHeight;
    // The driver goes with the engine when Run returns; it writes the sheet and leaves its status here.
    int result = 1;
    const int status = engine::Application::Run(config, options, [&] {
        engine::GameObject* go = engine::GameObject::Create("LevelSheet");
        engine::DontDestroyOnLoad(go);
        auto* driver = go->AddComponent<SheetDriver>();
        driver->out = out;
        driver->result_ = &result;
        return engine::SceneManager::Get().LoadScene("Game");
    });
    std::filesystem::remove_all(data, ec);
    return status != 0 ? status : result;
}
