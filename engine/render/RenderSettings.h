#pragma once
#include "engine/math/Color.h"

namespace engine {

// Scene-wide lighting and fog, read from a scene's "settings":
//   {"fog": true, "fogColor": "#hex", "fogStart": 20, "fogEnd": 120, "ambient": [r, g, b], "background": [r, g, b]}
// Every scene starts from the defaults below, then applies what it sets.
class RenderSettings {
public:
    static inline bool fog = false;
    static inline Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    static inline float fogStartDistance = 0.0f;   // units from the camera
    static inline float fogEndDistance = 300.0f;   // units [Limit: > start]
    static inline Color ambientLight{0.21f, 0.23f, 0.26f, 1.0f};
    // When a scene sets "background", cameras clear to it instead of their own colour.
    static inline bool hasBackground = false;
    static inline Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};

    static void ResetToDefaults();
};

}  // namespace engine
