/*
 * Keeps the start-up options in a system owned by the engine, where other code can read them after
 * Start has returned, and loads the Loading scene.
 */
#include "game/flow/GameStartup.h"

#include "engine/content/Resources.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Log.h"

namespace Tamblewick {

namespace {
// options() returns a reference into this system, so a later SetOptions changes what a holder of
// that reference sees.
struct Options : engine::EngineSystem {
    GameStartupOptions options;
};
}  // namespace

const GameStartupOptions& GameStartup::options() { return engine::Engine::Get().System<Options>().options; }

void GameStartup::SetOptions(const GameStartupOptions& options) {
    engine::Engine::Get().System<Options>().options = options;
}

bool GameStartup::Start(const GameStartupOptions& options) {
    // Stored before the scene loads, so code the scene runs can already read them.
    engine::Engine::Get().System<Options>().options = options;
    if (!engine::Resources::Exists("Scenes/Loading")) {
        engine::Log::Error(engine::Resources::PathOf("Scenes/Loading") + ": the start-up scene is missing");
        return true;  // keep running an empty world so the loop itself can be checked
    }
    return engine::SceneManager::Get().LoadScene("Loading");
}

}  // namespace Tamblewick
