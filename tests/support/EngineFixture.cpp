#include "support/EngineFixture.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/content/TemplateBuilder.h"
#include "engine/core/GameObject.h"

namespace engine::test {

namespace {
std::string LineAndColumn(std::string_view text, size_t byte) {
    size_t line = 1, column = 1;
    for (size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}
}  // namespace

EngineConfig EngineFixture::DefaultConfig() const {
    EngineConfig config;
    config.assetDir = TAMBLEWICK_ASSET_DIR;
    config.dataDir = dataDir_.path();
    config.headless = true;
    config.seed = 1;
    return config;
}

void EngineFixture::SetUp() {
    Log::SetEchoToStderr(false);
    log_ = std::make_unique<LogCapture>();
    engine_ = std::make_unique<Engine>(DefaultConfig());
}

void EngineFixture::TearDown() {
    engine_.reset();
    if (HasFailure() && log_) {
        for (const auto& line : log_->Lines())
            std::fprintf(stderr, "  [log] %s%s\n", line.level == LogLevel::Error ? "error: " : "info: ", line.text.c_str());
    }
    log_.reset();
    Log::SetEchoToStderr(true);
}

void EngineFixture::RestartEngine(EngineConfig config) {
    engine_.reset();  // only one engine may exist at a time
    engine_ = std::make_unique<Engine>(std::move(config));
}

void EngineFixture::StepFrames(int frames, float frameSeconds) { engine_->StepFrames(frames, frameSeconds); }

void EngineFixture::StepFixed(int steps) { engine_->StepFrames(steps, engine_->config().fixedDeltaTime); }

void EngineFixture::StepSeconds(float seconds, float frameSeconds) { engine_->StepSeconds(seconds, frameSeconds); }

GameObject* EngineFixture::LoadTemplateFromString(std::string_view json, const std::string& fileName) {
    nlohmann::json node;
    try {
        node = nlohmann::json::parse(json);
    } catch (const nlohmann::json::parse_error& e) {
        Log::Error(fileName + ": malformed JSON at " + LineAndColumn(json, e.byte > 0 ? e.byte - 1 : 0) + ": " + e.what());
        return nullptr;
    }
    TemplateBuilder builder(fileName);
    return builder.BuildTree(node, GameObject::kPrototypeScene);
}

}  // namespace engine::test
