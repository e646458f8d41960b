/*
 * Sets up and tears down the headless engine and the log capture around each test, and passes the
 * stepping calls on to the engine. Restarts go through the same configuration type, so a test can
 * change one setting and keep the rest.
 */
#include "support/EngineFixture.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/content/JsonText.h"
#include "engine/content/TemplateBuilder.h"
#include "engine/core/GameObject.h"

namespace engine::test {

EngineConfig EngineFixture::DefaultConfig() const {
    EngineConfig config;
    config.assetDir = TAMBLEWICK_ASSET_DIR;
    // The folder belongs to the fixture, not the engine, so an engine restarted with this
    // configuration finds the files of the one before.
    config.dataDir = dataDir_.path();
    config.headless = true;
    config.seed = 1;
    return config;
}

void EngineFixture::SetUp() {
    Log::SetEchoToStderr(false);
    // Capture begins before the engine is built, so that lines logged during its start are kept.
    log_ = std::make_unique<LogCapture>();
    engine_ = std::make_unique<Engine>(DefaultConfig());
}

void EngineFixture::TearDown() {
    // The engine goes while the capture still stands, so lines logged at shutdown can be printed
    // below.
    engine_.reset();
    // GoogleTest runs TearDown even when SetUp failed, so the capture may not exist.
    if (HasFailure() && log_) {
        for (const auto& line : log_->Lines())
            std::fprintf(stderr, "  [log] %s%s\n",
                         line.level == LogLevel::Error ? "error: " : "info: ", line.text.c_str());
    }
    log_.reset();
    Log::SetEchoToStderr(true);
}

void EngineFixture::RestartEngine(EngineConfig config) {
    // Assignment alone would build the new engine before destroying the old one.
    engine_.reset();  // only one engine may exist at a time
    engine_ = std::make_unique<Engine>(std::move(config));
}

void EngineFixture::UseAssetFolder(const std::string& assetDir) {
    EngineConfig config = DefaultConfig();
    config.assetDir = assetDir;
    RestartEngine(config);
}

void EngineFixture::StepFrames(int frames, float frameSeconds) { engine_->StepFrames(frames, frameSeconds); }

void EngineFixture::StepFixed(int steps) { engine_->StepFrames(steps, engine_->config().fixedDeltaTime); }

void EngineFixture::StepSeconds(float seconds, float frameSeconds) { engine_->StepSeconds(seconds, frameSeconds); }

GameObject* EngineFixture::LoadTemplateFromString(std::string_view json, const std::string& fileName) {
    nlohmann::json node;
    // Text that does not parse gives null, so no builder runs on a half-read node.
    if (!ParseJsonText(json, fileName, node)) return nullptr;
    TemplateBuilder builder(fileName);
    return builder.BuildTree(node, GameObject::kPrototypeScene);
}

}  // namespace engine::test
