#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"

namespace engine {

class Texture;

enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// A UTF-8 string in the rectangle (Chinese and Latin alike). The picture is rendered at the on-screen
// pixel size and kept until the string, size, style, wrap width or alignment changes; colour is a tint.
class Text : public Graphic {
public:
    enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

    // --- editor fields
    std::string text;
    int fontSize = 32;  // reference pixels [Limit: 1..512]
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;  // break lines at the rectangle's width

    // One line's size in reference units.
    float preferredWidth();
    float preferredHeight();

    bool Populate(std::vector<RenderDevice::UIVertex>& out, float alpha) override;
    Texture* mainTexture() const override { return texture_.get(); }

private:
    std::shared_ptr<Texture> texture_;
    std::string renderedText_;
    int renderedPx_ = -1, renderedStyle_ = -1, renderedWrap_ = -1, renderedAlign_ = -1;
};

}  // namespace engine
