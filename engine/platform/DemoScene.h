#pragma once

namespace engine {

// A small lit scene (coloured boxes and shapes on a floor, fog, a line of Chinese text) that the
// executable shows when it has no start-up scene, so a fresh checkout still draws something real.
class DemoScene {
public:
    static void Build();
};

}  // namespace engine
