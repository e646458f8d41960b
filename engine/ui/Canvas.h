#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/ui/UIKind.h"

namespace engine {

// The root of a screen layout: its RectTransform covers the screen and is scaled from the reference
// resolution (like a canvas scaler in "match width or height" mode). Canvases draw after the 3D scene, by
// sorting layer, then sorting order, then hierarchy order. A nested Canvas only re-sorts its subtree.
class Canvas : public Component {
public:
    Canvas() { AddKindBits(UIKind::Canvas); }
    // --- editor fields
    int sortingLayer = 0;          // draws above lower layers
    int sortingOrder = 0;          // within a layer
    bool overrideSorting = false;  // nested canvases: use this canvas's own sorting
    Vector2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.5f;  // 0 = scale with width, 1 = with height [Limit: 0..1]

    // Screen pixels per reference unit for the current screen.
    float scaleFactor() const;
    static float ScaleFactorFor(int width, int height, Vector2 reference, float match);
    // True when no ancestor carries a Canvas.
    bool isRootCanvas() const;
    // The canvas on an object, or on it or its nearest ancestor with one (found by kind, no dynamic_cast).
    static Canvas* On(const GameObject* go) {
        return go ? static_cast<Canvas*>(go->GetComponentByKind(UIKind::Canvas)) : nullptr;
    }
    static Canvas* InParent(const GameObject* go);
    // The layer/order in force (a nested canvas without overrideSorting inherits its root's).
    int effectiveSortingLayer() const;
    int effectiveSortingOrder() const;

    void OnEnable() override;
    void OnDisable() override;
    int registrySlot = -1;
};

}  // namespace engine
