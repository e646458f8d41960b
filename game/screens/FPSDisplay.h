#pragma once
#include <string>

#include "engine/core/Component.h"

namespace Tamblewick {

// Debug frame-rate readout in the upper-left corner.
class FPSDisplay : public engine::Component {
public:
    void Update() override;
    void LateUpdate() override;

    // Font size (and line height) of the readout for a screen height in pixels.
    static int FontSize(int screenHeight) { return (screenHeight * 2) / 100; }
    // "16.7 ms (60 fps)" for a frame time in seconds.
    static std::string Format(float deltaTime);

    float DeltaTime() const { return deltaTime; }

private:
    float deltaTime = 0;
    std::string text_;
};

}  // namespace Tamblewick
