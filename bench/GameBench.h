// Shared by the benchmarks that run the real game headless: an engine on the shipped content with a fresh
// profile, started like the executable starts it, stepped until its first level stands.
#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameStartup.h"

namespace bench {

class RunningGame {
public:
    RunningGame() {
        engine::Log::SetEchoToStderr(false);
        dataDir_ = std::filesystem::temp_directory_path() / ("tamblewick-bench-game-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dataDir_);
        engine::EngineConfig config;
        config.assetDir = TAMBLEWICK_ASSET_DIR;
        config.dataDir = dataDir_.string();
        config.headless = true;
        config.seed = 1;
        engine_ = std::make_unique<engine::Engine>(config);
        ok_ = Tamblewick::GameStartup::Start({});
        // The loading scene hands over to the game scene, whose first frame builds the profile's level.
        for (int i = 0; ok_ && i < 600 && !level(); ++i) engine_->Tick(1.0f / 60.0f);
        ok_ = ok_ && level();
    }
    ~RunningGame() {
        engine_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
        engine::Log::SetEchoToStderr(true);
    }
    bool ok() const { return ok_; }
    engine::Engine& engine() { return *engine_; }
    static Tamblewick::GameManager* manager() { return Tamblewick::GameManager::Instance(); }
    static bool level() { return manager() && manager()->CurLevelCtrl(); }
    // Builds a level of the table and waits until the previous one is gone (it lingers for a second).
    bool Load(const Tamblewick::LevelCfg& cfg) {
        if (!manager() || !manager()->LoadLevelScene(cfg)) return false;
        engine_->StepSeconds(1.5f);
        return level();
    }

private:
    std::filesystem::path dataDir_;
    std::unique_ptr<engine::Engine> engine_;
    bool ok_ = false;
};

}  // namespace bench
