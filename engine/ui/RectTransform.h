#pragma once
#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"
#include "engine/render/Rect.h"
#include "engine/ui/UIKind.h"

namespace engine {

// A Transform laid out in the rectangle of its parent (registered as "RectTransform"; templates write its
// fields under "rect": {...}). Anchors and pivot are fractions 0..1; anchoredPosition and sizeDelta are in
// the parent's units (reference pixels under a scaled canvas). Under a screen canvas the world position is
// in screen pixels with origin bottom-left, so `position()` of a widget is where it shows.
//
// The local position follows the layout: setting anchoredPosition (field or setter) moves the widget;
// moving the Transform directly (SetPosition, SetLocalPosition) is taken back into anchoredPosition at the
// next layout, as editors do.
class RectTransform : public Transform {
public:
    // --- editor fields
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;           // pivot offset from the anchor reference point
    Vector2 sizeDelta{100.0f, 100.0f};  // size beyond the anchors' span

    RectTransform();
    // The transform as a RectTransform, or null (by kind, no dynamic_cast).
    static RectTransform* Of(Transform* t) {
        return t && (t->kindBits() & UIKind::RectTransform) ? static_cast<RectTransform*>(t) : nullptr;
    }

    void SetAnchoredPosition(Vector2 p);
    Vector2 GetAnchoredPosition();
    void SetSizeDelta(Vector2 s);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 p);
    // Sets sizeDelta so the rectangle has this size along one axis (0 = x, 1 = y), like an editor does.
    void SetSizeWithCurrentAnchors(int axis, float size);

    // The rectangle in local units, with the pivot at the origin.
    Rect rect();
    Vector2 size() { return rect().size(); }
    // World corners: bottom-left, top-left, top-right, bottom-right (screen pixels under a screen canvas).
    void GetWorldCorners(Vector3 out[4]);
    // Axis-aligned bounds of the world corners.
    Rect screenRect();
    // True when the screen point (pixels, origin bottom-left) falls inside the rectangle; exact under
    // rotation and scale.
    bool ContainsScreenPoint(Vector2 p);
    // Screen point -> this rectangle's local units (pivot at origin).
    Vector2 ScreenToLocal(Vector2 p);

    // Brings the local position in line with the layout (parents first). Cheap when nothing changed; the
    // UI pass calls it every frame, readers above call it themselves.
    void Layout();
    // The same for a pass that goes top-down, where the parents are laid out already.
    void LayoutAfterParent();

    // Set by a root Canvas: the canvas drives size, position and scale from the screen.
    bool drivenByCanvas = false;

private:
    Rect ParentRect();
    Vector2 AnchorReference(const Rect& parent) const;
    Vector2 lastAnchored_;
    Vector3 lastLocal_;
    bool laidOut_ = false;
};

}  // namespace engine
