#pragma once

namespace engine {

// Size of the drawable area in pixels (the window's, or the configured size when headless).
// The platform layer writes it; everything else reads it. Each engine starts at the portrait default.
class Screen {
public:
    static int width();
    static int height();
    // Pixel density relative to 96 dpi (1 on most desktops, 2 on high-DPI screens).
    static float dpiScale();
    static void SetSize(int width, int height, float dpiScale = 1.0f);
};

}  // namespace engine
