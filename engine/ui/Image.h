#pragma once
#include <memory>
#include <vector>

#include "engine/ui/Graphic.h"

namespace engine {

class Sprite;

// A sprite (or a plain colour without one) filling its rectangle. As "Filled", only a part is drawn:
// horizontally or vertically from an edge, or a sector of a full turn around the centre.
class Image : public Graphic {
public:
    enum class Type { Simple = 0, Filled = 1 };
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 4 };
    // fillOrigin: Horizontal 0 left / 1 right; Vertical 0 bottom / 1 top;
    // Radial360 0 bottom, 1 right, 2 top, 3 left.

    // --- editor fields
    std::shared_ptr<Sprite> sprite;  // key of a PNG, or {"atlas": key, "sprite": name}
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    float fillAmount = 1.0f;  // [Limit: 0..1]
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;  // fit the sprite's aspect inside the rectangle

    // Sizes the rectangle to the sprite's pixel size.
    void SetNativeSize();

    bool Populate(std::vector<RenderDevice::UIVertex>& out, float alpha) override;
    Texture* mainTexture() const override;

    // The drawn shape in the rectangle's unit square (0..1 both ways): a fan or a quad, as triangles
    // (x, y pairs). Exposed for tests of the fill.
    void FillShape(std::vector<Vector2>& triangles) const;
};

}  // namespace engine
