#pragma once
#include <string>

#include "engine/math/Color.h"

namespace engine {

// Immediate-mode text for debug read-outs, like an OnGUI label: call Draw every frame it should show.
// Position in screen pixels from the top-left corner (y down); drawn above every canvas.
class DebugText {
public:
    static void Draw(float x, float y, const std::string& text, int pixelSize = 28,
                     const Color& color = Color::white());
    // Labels queued for the current frame (tests).
    static int queuedCount();
};

}  // namespace engine
