#pragma once
#include "engine/core/EngineSystem.h"
#include "engine/core/SystemField.h"
#include "engine/math/Color.h"

namespace engine {

// Scene-wide lighting and fog, read from a scene's "settings":
//   {"fog": true, "fogColor": "#hex", "fogStart": 20, "fogEnd": 120, "ambient": [r, g, b], "background": [r, g, b]}
// Every scene starts from the defaults below, then applies what it sets. The values belong to the running
// engine: a new engine starts from the defaults.
class RenderSettings {
public:
    struct State : EngineSystem {
        bool fog = false;
        Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
        float fogStartDistance = 0.0f;  // units from the camera
        float fogEndDistance = 300.0f;  // units [Limit: > start]
        Color ambientLight{0.21f, 0.23f, 0.26f, 1.0f};
        // When a scene sets "background", cameras clear to it instead of their own colour.
        bool hasBackground = false;
        Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    };

    static inline SystemField<&State::fog> fog;
    static inline SystemField<&State::fogColor> fogColor;
    static inline SystemField<&State::fogStartDistance> fogStartDistance;
    static inline SystemField<&State::fogEndDistance> fogEndDistance;
    static inline SystemField<&State::ambientLight> ambientLight;
    static inline SystemField<&State::hasBackground> hasBackground;
    static inline SystemField<&State::backgroundColor> backgroundColor;

    static void ResetToDefaults();
};

}  // namespace engine
