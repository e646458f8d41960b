#pragma once

namespace Tamblewick {

// Render orders given to materials (render queue); lower draws earlier. All below the engine's
// transparent pass (3000), so they only order opaque geometry.
struct GameRenderQueue {
    static constexpr int Default = 1900;
    static constexpr int Floor = 1910;
    static constexpr int Water = 1911;
    static constexpr int Scan = 1920;
    static constexpr int Item = 1921;
    static constexpr int People = 2000;
    static constexpr int Wall = 2010;
};

}  // namespace Tamblewick
