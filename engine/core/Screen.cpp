#include "engine/core/Screen.h"

#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"

namespace engine {

namespace {
// Portrait phone size until the platform says otherwise (headless runs and tests keep it).
struct ScreenState : EngineSystem {
    int width = 720, height = 1280;
    float dpi = 1.0f;
};
ScreenState& State() { return Engine::Get().System<ScreenState>(); }
}  // namespace

int Screen::width() { return State().width; }
int Screen::height() { return State().height; }
float Screen::dpiScale() { return State().dpi; }
void Screen::SetSize(int width, int height, float dpiScale) {
    ScreenState& s = State();
    s.width = width > 0 ? width : 1;
    s.height = height > 0 ? height : 1;
    s.dpi = dpiScale > 0 ? dpiScale : 1.0f;
}

}  // namespace engine
