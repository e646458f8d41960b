#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "support/TempDir.h"

namespace engine::test {

// Base fixture of engine and game tests: one headless engine per test, built in SetUp and gone in TearDown.
//   - assets from the source tree (TAMBLEWICK_ASSET_DIR), a fresh data folder, seed 1, no window or sound;
//   - the log's stderr copy is off and every line is captured in log() (printed if the test fails);
//   - StepFrames / StepSeconds / StepFixed drive the frame loop with a fixed frame time (1/60 s unless given);
//   - LoadTemplateFromString builds a prototype from inline JSON, as if it were a template file.
// Derived fixtures overriding SetUp call EngineFixture::SetUp() first.
//
//   class DoorTest : public engine::test::EngineFixture {};
//   TEST_F(DoorTest, Opens) {
//       GameObject* door = Instantiate(LoadTemplateFromString(R"({"name": "Door", "components": [...]})"));
//       StepSeconds(1.0f);
//       EXPECT_FALSE(log().HasError());
//   }
class EngineFixture : public ::testing::Test {
protected:
    static constexpr float kFrameSeconds = 1.0f / 60.0f;

    void SetUp() override;
    void TearDown() override;

    Engine& engine() { return *engine_; }
    LogCapture& log() { return *log_; }
    const std::string& dataDir() const { return dataDir_.path(); }

    // The configuration SetUp starts with.
    EngineConfig DefaultConfig() const;
    // Replaces the running engine with a new one (scene objects, caches and systems are gone; files stay).
    // Use it to point at a temporary asset folder, or to read back what a previous run saved.
    void RestartEngine(EngineConfig config);
    // Restarts with the default configuration reading content from `assetDir` (a test's temporary folder).
    void UseAssetFolder(const std::string& assetDir);

    void StepFrames(int frames, float frameSeconds = kFrameSeconds);
    // `steps` frames of exactly one fixed step (0.02 s) each: FixedUpdate, physics and Update in lockstep.
    void StepFixed(int steps);
    // As many whole frames as fit in `seconds` (rounded to the nearest frame).
    void StepSeconds(float seconds, float frameSeconds = kFrameSeconds);

    // A template prototype (never live; copy it with Instantiate) from JSON text in the template format.
    // Problems are error lines naming `fileName`; malformed JSON gives none and names line and column.
    GameObject* LoadTemplateFromString(std::string_view json, const std::string& fileName = "inline.json");

private:
    TempDir dataDir_{"tamblewick-data"};
    std::unique_ptr<LogCapture> log_;
    std::unique_ptr<Engine> engine_;
};

}  // namespace engine::test
