/*
 * Passes debug labels on to the UISystem; without a current engine Draw drops the label and
 * queuedCount gives 0.
 */
#include "engine/ui/DebugText.h"

#include "engine/core/Engine.h"
#include "engine/ui/UISystem.h"

namespace engine {

void DebugText::Draw(float x, float y, const std::string& text, int pixelSize, const Color& color) {
    if (Engine::Current()) UISystem::Get().QueueDebugText(x, y, text, pixelSize, color);
}

int DebugText::queuedCount() { return Engine::Current() ? UISystem::Get().debugTextCount() : 0; }

}  // namespace engine
