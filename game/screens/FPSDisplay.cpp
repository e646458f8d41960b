/*
 * Smooths the frame time in Update and draws it in LateUpdate while the game manager has IsDebug
 * set.
 */
#include "game/screens/FPSDisplay.h"

#include <cmath>
#include <cstdio>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/math/Color.h"
#include "engine/ui/DebugText.h"
#include "game/flow/GameManager.h"

namespace Tamblewick {

std::string FPSDisplay::Format(float dt) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.1f ms (%.0f fps)", dt * 1000.0f, dt > 0 ? 1.0f / dt : 0.0f);
    return buf;
}

// Moves a tenth of the way to the newest frame time, which damps single slow frames: from 16 ms, a
// 116 ms frame gives 26 ms. Unscaled time keeps the reading independent of the game's time scale.
void FPSDisplay::Update() { deltaTime += (engine::Time::unscaledDeltaTime() - deltaTime) * 0.1f; }

void FPSDisplay::LateUpdate() {
    GameManager* gm = GameManager::Instance();
    if (!gm || !gm->IsDebug) return;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.1f ms (%.0f fps)", deltaTime * 1000.0f, deltaTime > 0 ? 1.0f / deltaTime : 0.0f);
    text_.assign(buf);  // keeps its capacity: no allocation per frame
    engine::DebugText::Draw(0, 0, text_, FontSize(engine::Screen::height()), engine::Color::red());
}

ENGINE_COMPONENT(FPSDisplay) {}

}  // namespace Tamblewick
