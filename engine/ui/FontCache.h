#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/core/EngineSystem.h"
#include "engine/math/Vector2.h"

namespace engine {

class Texture;

// Text pictures from one TrueType face (default: WenQuanYi Micro Hei, Chinese and Latin in one face).
// Strings are rendered white and tinted when drawn, so a colour change never re-renders; a picture is
// shared by every text with the same string, pixel size, style and wrap width while anyone holds it.
// One per running engine.
class FontCache : public EngineSystem {
public:
    enum Style { Normal = 0, Bold = 1, Italic = 2 };
    enum class Align { Left, Center, Right };

    FontCache();
    static FontCache& Get();
    ~FontCache() override;

    // Default face: EngineConfig::fontPath, else the system's WQY Micro Hei; this call overrides it.
    static void SetFontPath(const std::string& path);
    static const std::string& fontPath();
    // False (with one error line) when the face cannot be opened.
    bool available();

    // White text with alpha, rows from the top; wrapWidth 0 breaks only at newlines. Null when the face is
    // unavailable or the string is empty.
    std::shared_ptr<Texture> RenderText(const std::string& utf8, int pixelSize, int style, int wrapWidth, Align align);
    // Size in pixels of one line (no wrapping).
    Vector2 Measure(const std::string& utf8, int pixelSize, int style);
    // Pictures rendered since start (tests check that unchanged texts are not re-rendered).
    long long renderCount() const { return renders_; }

private:
    void* Font(int pixelSize, int style);
    std::string path_;
    bool tried_ = false, ok_ = false;
    std::map<std::pair<int, int>, void*> fonts_;
    std::map<std::string, std::weak_ptr<Texture>> cache_;
    long long renders_ = 0;
};

}  // namespace engine
