/*
 * Turns a sprite's pixel rectangle into texture coordinates, and registers during static
 * initialisation a loader that wraps a whole picture in one sprite.
 */
#include "engine/render/Sprite.h"

#include "engine/content/Resources.h"
#include "engine/render/Texture.h"

namespace engine {

void Sprite::GetUV(float& u0, float& v0, float& u1, float& v1) const {
    // A missing or zero-sized texture divides by 1 instead of 0. With a width of 256, x 64 and
    // width 32 give u0 0.25 and u1 0.375.
    float w = texture && texture->width() > 0 ? static_cast<float>(texture->width()) : 1.0f;
    float h = texture && texture->height() > 0 ? static_cast<float>(texture->height()) : 1.0f;
    u0 = rect.x / w;
    u1 = (rect.x + rect.width) / w;
    v0 = rect.y / h;
    v1 = (rect.y + rect.height) / h;
}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture> texture, const std::string& name) {
    auto s = std::make_shared<Sprite>();
    s->name = name;
    s->rect = Rect(0, 0, static_cast<float>(texture ? texture->width() : 0),
                   static_cast<float>(texture ? texture->height() : 0));
    // Moved only now, because the rectangle above still reads the texture's size through this
    // pointer.
    s->texture = std::move(texture);
    return s;
}

namespace {
const bool kSpriteLoader = [] {
    Resources::RegisterLoader<Sprite>({".png", ".jpg"}, [](const std::string& /*path*/, const std::string& key) {
        auto t = Resources::Load<Texture>(key);
        auto slash = key.find_last_of('/');
        return Sprite::FromTexture(t ? t : Texture::Missing(), key.substr(slash == std::string::npos ? 0 : slash + 1));
    });
    return true;
}();
}  // namespace

}  // namespace engine
