#include "game/flow/GameStartup.h"

#include "engine/content/Resources.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace Tamblewick {

namespace {
GameStartupOptions g_options;
}

const GameStartupOptions& GameStartup::options() { return g_options; }

void GameStartup::SetOptions(const GameStartupOptions& options) { g_options = options; }

bool GameStartup::Start(const GameStartupOptions& options) {
    g_options = options;
    engine::ResourceCache& cache = engine::Engine::Get().resources();
    if (!cache.Exists("Scenes/Loading")) {
        engine::Log::Error(cache.assetDir() + "/Scenes/Loading.json: the start-up scene is missing");
        return true;  // keep running an empty world so the loop itself can be checked
    }
    return engine::SceneManager::Get().LoadScene("Loading");
}

}  // namespace Tamblewick
