/*
 * Turns picture files or raw RGBA bytes into textures held in memory. Decoded files and the
 * built-in solid colours both go through SetPixels, which raises the version so the renderer
 * uploads again. A loader for .png and .jpg registers itself at start-up and falls back to the
 * shared magenta picture.
 */
#include "engine/render/Texture.h"

#include <cstring>

#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/render/RenderDevice.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_FAILURE_USERMSG
#include <stb_image.h>

namespace engine {

Texture::~Texture() { RenderDevice::ReleaseTexture(*this); }

void Texture::SetPixels(int width, int height, const std::uint8_t* rgba) {
    width_ = width > 0 ? width : 0;
    height_ = height > 0 ? height : 0;
    // Casting the first factor keeps the whole product in size_t rather than int; 2 by 2 gives 16
    // bytes.
    pixels_.resize(static_cast<size_t>(width_) * height_ * 4);
    if (rgba) std::memcpy(pixels_.data(), rgba, pixels_.size());
    else std::fill(pixels_.begin(), pixels_.end(), 0);
    ++version_;
}

std::shared_ptr<Texture> Texture::LoadFile(const std::string& path) {
    int w = 0, h = 0, n = 0;
    // The final 4 forces RGBA output whatever the file holds, matching the four bytes per pixel
    // SetPixels copies.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) {
        Log::Error(path + ": cannot read the picture (" + std::string(stbi_failure_reason()) + ")");
        return nullptr;
    }
    auto t = std::make_shared<Texture>();
    t->SetPixels(w, h, data);
    stbi_image_free(data);
    auto slash = path.find_last_of('/');
    t->name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    // Cuts at the first dot, so "art/tree.big.png" is named "tree".
    auto dot = t->name.find('.');
    if (dot != std::string::npos) t->name.resize(dot);
    return t;
}

namespace {
std::shared_ptr<Texture> Solid(const char* name, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    auto t = std::make_shared<Texture>();
    t->name = name;
    std::uint8_t px[16];
    for (int i = 0; i < 4; ++i) {
        px[i * 4] = r;
        px[i * 4 + 1] = g;
        px[i * 4 + 2] = b;
        px[i * 4 + 3] = 255;
    }
    t->SetPixels(2, 2, px);
    t->filterMode = Texture::Filter::Point;
    return t;
}
}  // namespace

std::shared_ptr<Texture> Texture::Missing() {
    // Built on the first call and then shared, so changing its pixels affects every holder.
    static const auto t = Solid("missing", 255, 0, 255);
    return t;
}

std::shared_ptr<Texture> Texture::White() {
    static const auto t = Solid("white", 255, 255, 255);
    return t;
}

namespace {
const bool kTextureLoader = [] {
    Resources::RegisterLoader<Texture>({".png", ".jpg"}, [](const std::string& path, const std::string&) {
        auto t = Texture::LoadFile(path);
        // A broken picture shows magenta rather than nothing, so the fault is visible.
        return t ? t : Texture::Missing();
    });
    return true;
}();
}  // namespace

}  // namespace engine
