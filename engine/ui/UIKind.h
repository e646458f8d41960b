#pragma once

namespace engine {

// Component kind bits the screen-widget pass asks about every frame (Component::kindBits), so walking the
// widget trees needs no dynamic_cast.
struct UIKind {
    static constexpr unsigned Canvas = 1u << 0;
    static constexpr unsigned CanvasGroup = 1u << 1;
    static constexpr unsigned LayoutController = 1u << 2;
    static constexpr unsigned Graphic = 1u << 3;
    static constexpr unsigned RectTransform = 1u << 4;
};

}  // namespace engine
