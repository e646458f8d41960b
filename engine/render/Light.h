#pragma once
#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {

// The scene's directional light, shining along its transform's forward; the first enabled one is used.
class Light : public Component {
public:
    // --- editor fields
    Color color = Color::white();
    float intensity = 1.0f;  // [Limit: >= 0]

    static Light* main();
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
