/*
 * Draws a string as one textured quad. Populate works out the pixel size from the font size and
 * the on-screen scale, asks FontCache for a new picture only when an input that shapes it has
 * changed, then places that picture by alignment and appends two triangles. Measuring and
 * rendering happen in pixels, and results are divided by the same scale to return to local units.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/render/Texture.h"
#include "engine/ui/EnumField.h"
#include "engine/ui/FontCache.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// The lower bound keeps the divisions by this scale finite when the object is collapsed to zero.
float PixelScale(RectTransform* rt) {
    float s = std::fabs(rt->lossyScale().y);
    return s > 1e-4f ? s : 1e-4f;
}
}  // namespace

// Measured at the pixel size and converted back: font size 32 at scale 1.5 is measured at 48, and
// a result of 300 pixels means 200 units.
float Text::preferredWidth() {
    RectTransform* rt = rectTransform();
    float s = rt ? PixelScale(rt) : 1.0f;
    return FontCache::Get()
               .Measure(text, std::max(1, static_cast<int>(std::lround(fontSize * s))), static_cast<int>(fontStyle))
               .x /
           s;
}

// An empty string is measured as a space, so it still has a height.
float Text::preferredHeight() {
    RectTransform* rt = rectTransform();
    float s = rt ? PixelScale(rt) : 1.0f;
    return FontCache::Get()
               .Measure(text.empty() ? " " : text, std::max(1, static_cast<int>(std::lround(fontSize * s))),
                        static_cast<int>(fontStyle))
               .y /
           s;
}

bool Text::Populate(std::vector<RenderDevice::UIVertex>& out, float alpha) {
    RectTransform* rt = rectTransform();
    if (!rt || text.empty()) return false;
    Color col = FinalColor(alpha);
    if (col.a <= 0) return false;
    // Must come before the scale is read, because laying out a root canvas can change it.
    rt->Layout();
    const float scale = PixelScale(rt);
    const Rect r = rt->rect();
    const int px = std::clamp(static_cast<int>(std::lround(fontSize * scale)), 1, 512);
    const int widthPx = wrap ? std::max(1, static_cast<int>(std::lround(r.width * scale))) : 0;
    // The enum is a grid of three columns by three rows: MiddleRight is 5, so column 2 (right)
    // and, further down, row 1 (middle).
    const int col3 = static_cast<int>(alignment) % 3;
    // Colour and the vertical row aren't compared, as they affect just the vertices and not the
    // picture.
    if (text != renderedText_ || px != renderedPx_ || static_cast<int>(fontStyle) != renderedStyle_ ||
        widthPx != renderedWrap_ || col3 != renderedAlign_) {
        auto align = col3 == 0   ? FontCache::Align::Left
                     : col3 == 1 ? FontCache::Align::Center
                                 : FontCache::Align::Right;
        // A line that fits is rendered unwrapped: a picture as wide as the glyphs, placed by the alignment.
        int wrapPx = widthPx;
        if (wrapPx > 0 && text.find('\n') == std::string::npos &&
            FontCache::Get().Measure(text, px, static_cast<int>(fontStyle)).x <= wrapPx)
            wrapPx = 0;
        texture_ = FontCache::Get().RenderText(text, px, static_cast<int>(fontStyle), wrapPx, align);
        renderedText_ = text;
        renderedPx_ = px;
        renderedStyle_ = static_cast<int>(fontStyle);
        // The requested width is stored, not wrapPx. Otherwise a line that fits would store 0,
        // differ from widthPx on the next call and be rendered again each time.
        renderedWrap_ = widthPx;
        renderedAlign_ = col3;
    }
    if (!texture_) return false;
    const float tw = texture_->width() / scale, th = texture_->height() / scale;
    const int row = static_cast<int>(alignment) / 3;
    // Text wider than the rectangle isn't cut: centred, 140 units in 100 stick out by 20 on both
    // sides.
    float x = col3 == 0 ? r.x : col3 == 1 ? r.x + (r.width - tw) * 0.5f : r.xMax() - tw;
    float y = row == 0 ? r.yMax() - th : row == 1 ? r.y + (r.height - th) * 0.5f : r.y;
    Vector3 bl = rt->TransformPoint({x, y, 0}), tl = rt->TransformPoint({x, y + th, 0});
    Vector3 tr = rt->TransformPoint({x + tw, y + th, 0}), br = rt->TransformPoint({x + tw, y, 0});
    // Whole pixels keep glyphs sharp when the text is not rotated.
    if (std::fabs(bl.y - br.y) < 1e-3f) {
        // One shift, taken from the bottom-left corner, is applied to all four corners, so the
        // quad moves without changing size.
        Vector3 snap{std::round(bl.x) - bl.x, std::round(bl.y) - bl.y, 0};
        bl += snap, tl += snap, tr += snap, br += snap;
    }
    auto v = [&](const Vector3& p, float u, float vv) {
        return RenderDevice::UIVertex{p.x, p.y, u, vv, col.r, col.g, col.b, col.a};
    };
    out.insert(out.end(), {v(bl, 0, 0), v(tl, 0, 1), v(tr, 1, 1), v(bl, 0, 0), v(tr, 1, 1), v(br, 1, 0)});
    return true;
}

ENGINE_COMPONENT(Text) {
    type.Base<Graphic>().Field("text", &Text::text).Field("fontSize", &Text::fontSize).Field("wrap", &Text::wrap);
    using A = TextAnchor;
    // The names can be listed in any order, but the enum's numbers can't change freely, since
    // Populate splits them by three.
    EnumField(type, "alignment", &Text::alignment,
              {{"UpperLeft", A::UpperLeft},
               {"UpperCenter", A::UpperCenter},
               {"UpperRight", A::UpperRight},
               {"MiddleLeft", A::MiddleLeft},
               {"MiddleCenter", A::MiddleCenter},
               {"MiddleRight", A::MiddleRight},
               {"LowerLeft", A::LowerLeft},
               {"LowerCenter", A::LowerCenter},
               {"LowerRight", A::LowerRight}});
    using S = Text::FontStyle;
    EnumField(type, "fontStyle", &Text::fontStyle,
              {{"Normal", S::Normal}, {"Bold", S::Bold}, {"Italic", S::Italic}, {"BoldAndItalic", S::BoldAndItalic}});
}

}  // namespace engine
