/*
 * Opens one font face at the sizes and styles asked for and turns strings into shared textures.
 * RenderText looks in cache_ first, then gets a font through Font, which calls available() to
 * start SDL_ttf and probe the face on first use. Fonts stay open in fonts_ until the path changes
 * or the cache is destroyed, while textures are held weakly and live only as long as someone
 * outside keeps them.
 */
#include "engine/ui/FontCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {
constexpr const char* kSystemFace = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
}  // namespace

FontCache::FontCache() {
    const Engine* e = Engine::Current();
    path_ = e && !e->config().fontPath.empty() ? e->config().fontPath : kSystemFace;
}

FontCache& FontCache::Get() { return Engine::Get().System<FontCache>(); }

FontCache::~FontCache() {
    // Fonts have to be closed before TTF_Quit shuts the library down.
    for (auto& [k, f] : fonts_) TTF_CloseFont(static_cast<TTF_Font*>(f));
    if (ok_) TTF_Quit();
}

void FontCache::SetFontPath(const std::string& path) {
    FontCache& c = Get();
    for (auto& [k, f] : c.fonts_) TTF_CloseFont(static_cast<TTF_Font*>(f));
    c.fonts_.clear();
    // Only weak references are dropped, so textures already handed out live on, still showing the
    // old face.
    c.cache_.clear();
    c.tried_ = false;
    c.path_ = path;
}

const std::string& FontCache::fontPath() { return Get().path_; }

bool FontCache::available() {
    if (tried_) return ok_;
    // Set before the attempt, so a failure is logged once and not again for every text drawn.
    tried_ = true;
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Log::Error(std::string("text: SDL_ttf cannot start: ") + TTF_GetError());
        return false;
    }
    TTF_Font* probe = TTF_OpenFont(path_.c_str(), 16);
    if (!probe) {
        Log::Error(path_ + ": cannot open the font (" + TTF_GetError() + "); texts are not drawn");
        return false;
    }
    // The probe is kept as the plain 16-pixel font, so it is reused and closed with the rest.
    fonts_[{16, 0}] = probe;
    ok_ = true;
    return true;
}

void* FontCache::Font(int pixelSize, int style) {
    if (!available()) return nullptr;
    // Clamped before the key is made, so requests for 600 and 900 pixels share the 512 font.
    pixelSize = std::clamp(pixelSize, 1, 512);
    auto key = std::make_pair(pixelSize, style);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(path_.c_str(), pixelSize);
    if (!f) return nullptr;
    TTF_SetFontStyle(f, (style & Bold ? TTF_STYLE_BOLD : 0) | (style & Italic ? TTF_STYLE_ITALIC : 0));
    fonts_[key] = f;
    return f;
}

Vector2 FontCache::Measure(const std::string& text, int pixelSize, int style) {
    auto* f = static_cast<TTF_Font*>(Font(pixelSize, style));
    int w = 0, h = 0;
    if (f && !text.empty()) TTF_SizeUTF8(f, text.c_str(), &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

std::shared_ptr<Texture> FontCache::RenderText(const std::string& text, int pixelSize, int style, int wrapWidth,
                                               Align align) {
    if (text.empty()) return nullptr;
    // The text comes last, so slashes inside it cannot make two keys alike: "Hi" at size 28, bold,
    // unwrapped and centred gives 28/1/0/1/Hi.
    std::string key = std::to_string(pixelSize) + "/" + std::to_string(style) + "/" + std::to_string(wrapWidth) + "/" +
                      std::to_string(static_cast<int>(align)) + "/" + text;
    auto it = cache_.find(key);
    if (it != cache_.end())
        if (auto t = it->second.lock()) return t;
    auto* f = static_cast<TTF_Font*>(Font(pixelSize, style));
    if (!f) return nullptr;
    // Alignment is a setting of the font, which texts of other alignments share, so it is set
    // before each render.
    TTF_SetFontWrappedAlign(f, align == Align::Left     ? TTF_WRAPPED_ALIGN_LEFT
                               : align == Align::Center ? TTF_WRAPPED_ALIGN_CENTER
                                                        : TTF_WRAPPED_ALIGN_RIGHT);
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), SDL_Color{255, 255, 255, 255},
                                                    static_cast<Uint32>(std::max(wrapWidth, 0)));
    if (!s) return nullptr;
    // SDL_ttf gives ARGB8888 (one 32-bit word per pixel); GLES has no BGRA upload, so repack as RGBA bytes.
    std::vector<std::uint8_t> rgba(static_cast<size_t>(s->w) * s->h * 4);
    SDL_Surface* argb =
        s->format->format == SDL_PIXELFORMAT_ARGB8888 ? s : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    if (argb) {
        SDL_LockSurface(argb);
        for (int y = 0; y < argb->h; ++y) {
            // Rows are pitch bytes apart, which can be more than four bytes times the width.
            const auto* row =
                reinterpret_cast<const Uint32*>(static_cast<const std::uint8_t*>(argb->pixels) + y * argb->pitch);
            for (int x = 0; x < argb->w; ++x) {
                Uint32 p = row[x];
                std::uint8_t* o = &rgba[(static_cast<size_t>(y) * argb->w + x) * 4];
                // Half-transparent white, 0x80FFFFFF, becomes the bytes 255, 255, 255, 128.
                o[0] = (p >> 16) & 255;
                o[1] = (p >> 8) & 255;
                o[2] = p & 255;
                o[3] = (p >> 24) & 255;
            }
        }
        SDL_UnlockSurface(argb);
    }
    auto t = std::make_shared<Texture>();
    t->name = "text";
    t->SetPixels(s->w, s->h, rgba.data());
    // argb is a second surface only when a conversion was needed; otherwise it is s, and freeing
    // both would free it twice.
    if (argb && argb != s) SDL_FreeSurface(argb);
    SDL_FreeSurface(s);
    ++renders_;
    // Drop entries nobody holds any more, now and then, so the map does not grow with every string seen.
    if (cache_.size() > 512)
        for (auto i = cache_.begin(); i != cache_.end();) i = i->second.expired() ? cache_.erase(i) : std::next(i);
    cache_[key] = t;
    return t;
}

}  // namespace engine
