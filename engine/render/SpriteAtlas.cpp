/*
 * Reads a JSON description of one picture into named sprites and looks them up by name. A loader
 * registered during static initialisation parses the text, resolves the shared texture, then
 * converts each entry and hands it to the atlas. Text that can't be read or parsed to an object
 * yields null, while later problems are logged and still yield an atlas.
 */
#include "engine/render/SpriteAtlas.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/content/JsonText.h"
#include "engine/content/Resources.h"
#include "engine/content/TextFile.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine {

std::shared_ptr<Sprite> SpriteAtlas::GetSprite(const std::string& spriteName) const {
    auto it = sprites_.find(spriteName);
    return it == sprites_.end() ? nullptr : it->second;
}

std::vector<std::string> SpriteAtlas::names() const {
    std::vector<std::string> out;
    for (const auto& [n, s] : sprites_) out.push_back(n);
    return out;
}

void SpriteAtlas::Add(std::shared_ptr<Sprite> sprite) {
    // A second sprite of the same name replaces the first. Reading the name here is fine, since
    // std::move is only a cast and the pointer is emptied inside the assignment.
    if (sprite) sprites_[sprite->name] = std::move(sprite);
}

namespace {
std::shared_ptr<SpriteAtlas> LoadAtlas(const std::string& path, const std::string& key) {
    std::string text, error;
    if (!ReadTextFile(path, text, &error)) {
        Log::Error(error);
        return nullptr;
    }
    nlohmann::json j;
    if (!ParseJsonText(text, path, j)) return nullptr;
    if (!j.is_object()) {
        Log::Error(path + ": not a JSON object");
        return nullptr;
    }
    auto atlas = std::make_shared<SpriteAtlas>();
    auto slash = key.find_last_of('/');
    atlas->name = key.substr(slash == std::string::npos ? 0 : slash + 1);
    std::string texKey = j.contains("texture") && j["texture"].is_string() ? j["texture"].get<std::string>() : "";
    atlas->texture =
        texKey.empty() ? nullptr
                       : std::static_pointer_cast<Texture>(Resources::Cache().LoadTyped(typeid(Texture), texKey, true));
    if (!atlas->texture) {
        Log::Error(path + ": atlas picture \"" + texKey + "\" not found; its sprites show magenta");
        // The fallback must be set before the height is read below, as every rectangle is flipped
        // against it.
        atlas->texture = Texture::Missing();
    }
    const float texH = static_cast<float>(atlas->texture->height());
    if (!j.contains("sprites") || !j["sprites"].is_object()) {
        Log::Error(path + ": \"sprites\" must be an object of name: [x, y, w, h]");
        return atlas;
    }
    for (auto it = j["sprites"].begin(); it != j["sprites"].end(); ++it) {
        const auto& r = it.value();
        bool ok = r.is_array() && r.size() == 4;
        // Testing ok first keeps r[i] from being reached on a non-array or an array of the wrong
        // length.
        for (size_t i = 0; ok && i < 4; ++i) ok = r[i].is_number();
        if (!ok) {
            Log::Error(path + ": sprite \"" + it.key() + "\" must be [x, y, w, h]");
            continue;
        }
        auto s = std::make_shared<Sprite>();
        s->name = it.key();
        s->texture = atlas->texture;
        // Clamped while still a double, because converting a value beyond float's range is
        // undefined.
        auto px = [&](size_t i) { return static_cast<float>(std::clamp(r[i].get<double>(), -1e6, 1e6)); };
        // With a picture 256 high, y 10 and h 20 become a bottom edge of 256 - 10 - 20 = 226.
        float x = px(0), y = px(1), w = px(2), h = px(3);
        // Files give the top-left corner as in an image editor; sprites keep a bottom-left origin.
        s->rect = Rect(x, texH - y - h, w, h);
        atlas->Add(std::move(s));
    }
    return atlas;
}

const bool kAtlasLoader = [] {
    Resources::RegisterLoader<SpriteAtlas>({".atlas.json"}, LoadAtlas);
    return true;
}();
}  // namespace

}  // namespace engine
