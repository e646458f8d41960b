#pragma once
#include <memory>
#include <string>

#include "engine/math/Vector2.h"
#include "engine/render/Rect.h"

namespace engine {

class Texture;

// A picture for screen widgets: a whole PNG (`Resources::Load<Sprite>(key)` reads `<key>.png`) or a named
// region of an atlas (SpriteAtlas::GetSprite).
class Sprite {
public:
    std::string name;
    std::shared_ptr<Texture> texture;
    // Region of the texture in pixels, origin at the bottom-left of the picture.
    Rect rect;
    // Pivot in 0..1 of the rectangle.
    Vector2 pivot{0.5f, 0.5f};

    // Texture coordinates of the region (v = 0 at the bottom row of the picture, as for meshes).
    void GetUV(float& u0, float& v0, float& u1, float& v1) const;

    static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture> texture, const std::string& name);
};

}  // namespace engine
