#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/UIKind.h"

namespace engine {

class RectTransform;
class Texture;

// Something a canvas draws in its RectTransform: images and texts. Vertices are built in screen pixels.
class Graphic : public Component {
public:
    Graphic() { AddKindBits(UIKind::Graphic); }
    // --- editor fields
    Color color = Color::white();
    bool raycastTarget = true;  // receives touches (and blocks those below it)

    // Multiplied with color; buttons set it for their pressed / disabled look.
    Color tint = Color::white();

    RectTransform* rectTransform() const;
    // Appends triangles (screen pixels) with the canvas-group alpha applied; returns false when there is
    // nothing to draw.
    virtual bool Populate(std::vector<RenderDevice::UIVertex>& out, float alpha) = 0;
    // Null draws untextured (white).
    virtual Texture* mainTexture() const { return nullptr; }
    // Whether a screen point hits this graphic for touches (its rectangle).
    virtual bool Raycast(Vector2 screenPoint);

protected:
    Color FinalColor(float alpha) const;
};

}  // namespace engine
