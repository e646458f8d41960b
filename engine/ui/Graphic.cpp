/*
 * Gives images and texts their shared basics: a touch test against the RectTransform, which fails
 * without one, and a final colour of color times tint, with only its alpha scaled by the alpha
 * passed in.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const { return RectTransform::Of(transform()); }

bool Graphic::Raycast(Vector2 p) {
    RectTransform* rt = rectTransform();
    return rt && rt->ContainsScreenPoint(p);
}

Color Graphic::FinalColor(float alpha) const {
    Color c = color * tint;
    c.a *= alpha;
    return c;
}

ENGINE_COMPONENT(Graphic) { type.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget); }

}  // namespace engine
