#include "game/flow/LoadingManager.h"

#include <fmt/format.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/content/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Tamblewick {

void LoadingManager::Start() { StartCoroutine(LoadGame()); }

engine::Routine LoadingManager::LoadGame() {
    op_ = engine::SceneManager::Get().LoadSceneAsync("Game");
    op_->allowSceneActivation = false;
    while (!op_->isDone) {
        float p = op_->progress;
        // General number format of a float: up to 7 significant digits, no fixed decimals ("加载进度: 45%",
        // "加载进度: 12.5%"); the shortest round-trip form would show float noise such as "30.000002%".
        if (engine::Text* t = progressText.get()) t->text = fmt::format("加载进度: {:.7g}%", p * 100.0f);
        if (engine::Image* bar = progressBar.get()) bar->fillAmount = p;
        if (p >= 0.9f) op_->allowSceneActivation = true;
        co_await engine::NextFrame();
    }
}

ENGINE_COMPONENT(LoadingManager) {
    type.Field("progressText", &LoadingManager::progressText).Field("progressBar", &LoadingManager::progressBar);
}

}  // namespace Tamblewick
