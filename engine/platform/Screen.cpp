#include "engine/platform/Screen.h"

namespace engine {

namespace {
// Portrait phone size until the platform says otherwise (headless runs and tests keep it).
int g_width = 720, g_height = 1280;
float g_dpi = 1.0f;
}  // namespace

int Screen::width() { return g_width; }
int Screen::height() { return g_height; }
float Screen::dpiScale() { return g_dpi; }
void Screen::SetSize(int width, int height, float dpiScale) {
    g_width = width > 0 ? width : 1;
    g_height = height > 0 ? height : 1;
    g_dpi = dpiScale > 0 ? dpiScale : 1.0f;
}

}  // namespace engine
