/*
 * Works out how large a canvas draws and where it sorts, by climbing the object tree to the
 * canvases above it. InParent does the climbing for the root test and for both sorting getters. A
 * canvas joins the UISystem in OnEnable and leaves it in OnDisable.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/ui/UISystem.h"

namespace engine {

float Canvas::ScaleFactorFor(int width, int height, Vector2 reference, float match) {
    if (reference.x <= 0 || reference.y <= 0 || width <= 0 || height <= 0) return 1.0f;
    // Blend of the width and height ratios in log space, so halving one and doubling the other cancel.
    float lw = std::log2(width / reference.x), lh = std::log2(height / reference.y);
    float m = std::clamp(match, 0.0f, 1.0f);
    // At match 0.5, a 2160x1920 screen with a 1080x1920 reference gives lw = 1, lh = 0 and a scale
    // of 2^0.5, about 1.41.
    return std::exp2(lw + (lh - lw) * m);
}

float Canvas::scaleFactor() const {
    return ScaleFactorFor(Screen::width(), Screen::height(), referenceResolution, matchWidthOrHeight);
}

Canvas* Canvas::InParent(const GameObject* go) {
    for (; go; go = go->Parent())
        if (Canvas* c = On(go)) return c;
    return nullptr;
}

bool Canvas::isRootCanvas() const {
    const GameObject* p = gameObject() ? gameObject()->Parent() : nullptr;
    return !p || InParent(p) == nullptr;
}

int Canvas::effectiveSortingLayer() const {
    // The climb ends at the nearest canvas with overrideSorting, or at the root, which uses its
    // own value either way.
    if (overrideSorting) return sortingLayer;
    const Canvas* above = InParent(gameObject() ? gameObject()->Parent() : nullptr);
    return above ? above->effectiveSortingLayer() : sortingLayer;
}

int Canvas::effectiveSortingOrder() const {
    if (overrideSorting) return sortingOrder;
    const Canvas* above = InParent(gameObject() ? gameObject()->Parent() : nullptr);
    return above ? above->effectiveSortingOrder() : sortingOrder;
}

void Canvas::OnEnable() { UISystem::Get().Add(this); }
void Canvas::OnDisable() { UISystem::Get().Remove(this); }

ENGINE_COMPONENT(Canvas) {
    type.Field("sortingLayer", &Canvas::sortingLayer)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("overrideSorting", &Canvas::overrideSorting)
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
}

}  // namespace engine
