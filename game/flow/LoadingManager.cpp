/*
 * Runs the loading screen as a coroutine that starts the load and then, once per frame, copies its
 * progress to the label and the bar until the operation is done.
 */
#include "game/flow/LoadingManager.h"

#include <fmt/format.h>

#include "engine/content/SceneManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Tamblewick {

void LoadingManager::Start() { StartCoroutine(LoadGame()); }

engine::Routine LoadingManager::LoadGame() {
    op_ = engine::SceneManager::Get().LoadSceneAsync("Game");
    // Set before the first wait, so the scene stays held back until the loop lets it in.
    op_->allowSceneActivation = false;
    while (!op_->isDone) {
        float p = op_->progress;
        if (engine::Text* t = progressText.get()) t->text = ProgressLabel(p);
        if (engine::Image* bar = progressBar.get()) bar->fillAmount = p;
        if (p >= 0.9f) op_->allowSceneActivation = true;
        co_await engine::NextFrame();
    }
}

std::string LoadingManager::ProgressLabel(float progress) {
    // Kept in float: in double, 0.7f times 100 would print as 69.99999 and further digits.
    const float percent = progress * 100.0f;
    // fmt's default for a float is the shortest text that reads back as the same float.
    return fmt::format("加载进度: {}%", percent);
}

ENGINE_COMPONENT(LoadingManager) {
    type.Field("progressText", &LoadingManager::progressText).Field("progressBar", &LoadingManager::progressBar);
}

}  // namespace Tamblewick
