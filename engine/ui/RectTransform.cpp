/*
 * Works out where a rectangle sits and how big it is from its anchors, pivot and offsets inside
 * the parent. Layout goes up the chain of rectangle parents and settles them first, then
 * LayoutAfterParent reconciles anchoredPosition with the Transform's local position by comparing
 * both with the values of the last layout. Size isn't cached: rect() derives it from the parent on
 * each call. The screen queries build on these two.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"

namespace engine {

RectTransform::RectTransform() { AddKindBits(UIKind::RectTransform); }

void RectTransform::SetAnchoredPosition(Vector2 p) {
    anchoredPosition = p;
    Layout();
}

// Laying out first folds in a direct move of the Transform, which the bare field wouldn't show
// yet.
Vector2 RectTransform::GetAnchoredPosition() {
    Layout();
    return anchoredPosition;
}

void RectTransform::SetSizeDelta(Vector2 s) {
    sizeDelta = s;
    Layout();
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    anchorMin = min;
    anchorMax = max;
    Layout();
}

void RectTransform::SetPivot(Vector2 p) {
    pivot = p;
    Layout();
}

// Inverts the size formula of rect(): in a parent 800 wide with anchors 0 and 1, a size of 300
// needs sizeDelta.x = -500.
void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    Rect pr = ParentRect();
    if (axis == 0) sizeDelta.x = size - pr.width * (anchorMax.x - anchorMin.x);
    else sizeDelta.y = size - pr.height * (anchorMax.y - anchorMin.y);
    Layout();
}

namespace {
// A root canvas covers the screen: its rectangle is the screen in reference units, scaled to pixels.
void DriveFromCanvas(RectTransform& rt) {
    const GameObject* go = rt.gameObject();
    const Canvas* c = Canvas::On(go);
    rt.drivenByCanvas = c && c->isRootCanvas();
    if (!rt.drivenByCanvas) return;
    float s = c->scaleFactor();
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // On a 1920x1080 screen with scale 2 the size becomes 960x540 units, which the local scale
    // brings back to full pixels. The position isn't affected by the object's own scale, so it
    // stays in pixels: (960, 540).
    rt.anchorMin = rt.anchorMax = {0, 0};
    rt.pivot = {0.5f, 0.5f};
    rt.sizeDelta = {w / s, h / s};
    rt.anchoredPosition = {w * 0.5f, h * 0.5f};
    if (rt.localScale() != Vector3{s, s, s}) rt.SetLocalScale({s, s, s});
    if (rt.localRotation() != Quaternion::identity()) rt.SetLocalRotation(Quaternion::identity());
}
}  // namespace

Rect RectTransform::ParentRect() {
    Transform* p = parent();
    if (!p) return Rect(0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    if (auto* prt = Of(p)) return prt->rect();
    // Under a plain transform (a widget hung on a 3D object) the parent has no area.
    return {};
}

// The point in the parent from which anchoredPosition counts, taken between the anchors in
// proportion to the pivot. Anchors 0.25 and 0.75 with pivot 0.5 give the parent's middle.
Vector2 RectTransform::AnchorReference(const Rect& pr) const {
    Vector2 a{anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x, anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y};
    return {pr.x + a.x * pr.width, pr.y + a.y * pr.height};
}

Rect RectTransform::rect() {
    DriveFromCanvas(*this);
    Rect pr = ParentRect();
    float w = pr.width * (anchorMax.x - anchorMin.x) + sizeDelta.x;
    float h = pr.height * (anchorMax.y - anchorMin.y) + sizeDelta.y;
    return {-pivot.x * w, -pivot.y * h, w, h};
}

void RectTransform::Layout() {
    // The recursion ends at the first parent that isn't a RectTransform.
    if (auto* prt = Of(parent())) prt->Layout();
    LayoutAfterParent();
}

// Needs parents that are already laid out. If both the field and the Transform changed, the field
// wins; on the first layout the field also wins, whatever the local position was.
void RectTransform::LayoutAfterParent() {
    DriveFromCanvas(*this);
    Rect pr = ParentRect();
    Vector3 lp = localPosition();
    // Moved through the Transform since the last layout (and the anchored position was not set meanwhile):
    // keep the move, as anchoredPosition.
    if (laidOut_ && anchoredPosition == lastAnchored_ && (lp.x != lastLocal_.x || lp.y != lastLocal_.y) &&
        !drivenByCanvas) {
        // With the reference at 0, a widget moved from x = 10 to x = 25 gets anchoredPosition.x =
        // 25, so the position computed below equals the current one and the move survives.
        Vector2 ref = AnchorReference(pr);
        anchoredPosition = {lp.x - ref.x, lp.y - ref.y};
    }
    Vector2 ref = AnchorReference(pr);
    Vector3 want{ref.x + anchoredPosition.x, ref.y + anchoredPosition.y, lp.z};
    if (want != lp) SetLocalPosition(want);
    // Remembered so that the next layout doesn't mistake this one's own write for an outside move.
    lastLocal_ = want;
    lastAnchored_ = anchoredPosition;
    laidOut_ = true;
}

void RectTransform::GetWorldCorners(Vector3 out[4]) {
    Layout();
    Rect r = rect();
    out[0] = TransformPoint({r.xMin(), r.yMin(), 0});
    out[1] = TransformPoint({r.xMin(), r.yMax(), 0});
    out[2] = TransformPoint({r.xMax(), r.yMax(), 0});
    out[3] = TransformPoint({r.xMax(), r.yMin(), 0});
}

// Under rotation this is larger than the rectangle: a square of side 100 turned by 45 degrees
// gives about 141 each way.
Rect RectTransform::screenRect() {
    Vector3 c[4];
    GetWorldCorners(c);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::fmin(x0, c[i].x);
        x1 = std::fmax(x1, c[i].x);
        y0 = std::fmin(y0, c[i].y);
        y1 = std::fmax(y1, c[i].y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Vector2 RectTransform::ScreenToLocal(Vector2 p) {
    Layout();
    Vector3 l = InverseTransformPoint({p.x, p.y, position().z});
    return {l.x, l.y};
}

bool RectTransform::ContainsScreenPoint(Vector2 p) {
    // Tested before ScreenToLocal, because a zero scale has no inverse.
    Vector3 s = lossyScale();
    if (std::fabs(s.x) < 1e-8f || std::fabs(s.y) < 1e-8f) return false;  // collapsed: covers nothing
    return rect().Contains(ScreenToLocal(p));
}

ENGINE_COMPONENT(RectTransform) {
    type.Base<Transform>()
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta);
}

}  // namespace engine
