#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "engine/content/SceneManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "game/flow/GameManager.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace Tamblewick::test {
namespace {

// FNV-1a over the bytes of every live object's name, world pose and active state.
std::uint64_t HashWorld() {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    };
    engine::Engine::Get().ForEachObject([&](engine::GameObject* go) {
        mix(go->name.data(), go->name.size());
        engine::Vector3 p = go->transform()->position();
        engine::Quaternion q = go->transform()->rotation();
        mix(&p, sizeof p);
        mix(&q, sizeof q);
        bool active = go->activeInHierarchy();
        mix(&active, sizeof active);
    });
    return h;
}

struct RunState {
    std::uint64_t world;
    std::uint64_t nextRandom;  // where the generator stands after the run
};

class DeterminismTest : public engine::test::EngineFixture {
protected:
    // A fresh profile each run: start-up writes to it, and the runs must begin alike.
    RunState RunGame(unsigned long long seed) {
        engine::test::TempDir data("tamblewick-determinism");
        engine::EngineConfig config = DefaultConfig();
        config.seed = seed;
        config.dataDir = data.path();
        RestartEngine(config);
        EXPECT_TRUE(engine::SceneManager::Get().LoadScene("Game"));
        StepFrames(30);
        GameManager::Instance()->PrepareStartGame(false, 2);
        // The player walks into the level and turns, so its contacts and pushes are part of the run.
        engine::Input::SimulateKey(engine::Key::D, true);
        StepSeconds(1.5f);
        engine::Input::SimulateKey(engine::Key::D, false);
        engine::Input::SimulateKey(engine::Key::S, true);
        StepSeconds(1.5f);
        engine::Input::SimulateKey(engine::Key::S, false);
        StepSeconds(1.0f);
        return {HashWorld(), engine::Random::Next()};
    }
};

TEST_F(DeterminismTest, SameSeedRepeatsTheWorldExactly) {
    const RunState first = RunGame(42);
    const RunState second = RunGame(42);
    EXPECT_EQ(first.world, second.world);
    EXPECT_EQ(first.nextRandom, second.nextRandom);
    EXPECT_FALSE(log().HasError());
}

// The world alone, without the generator's own state: a game that ignored the seed would build and play the
// same level either way.
TEST_F(DeterminismTest, AnotherSeedGivesAnotherWorld) {
    const RunState first = RunGame(42);
    const RunState other = RunGame(7);
    EXPECT_NE(first.world, other.world);
    EXPECT_FALSE(log().HasError());
}

}  // namespace
}  // namespace Tamblewick::test
