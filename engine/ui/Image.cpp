/*
 * Builds an image's triangles in two steps, and reads sprite references from JSON. FillShape
 * describes the visible part in a unit square, as a quad or as a fan around the centre; Populate
 * then maps that square onto the rectangle's corners and the sprite's UV area. Since both mappings
 * use the same square coordinates, a partial fill crops the picture and does not squeeze it.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/content/Resources.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/Texture.h"
#include "engine/ui/EnumField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteField.h"

namespace engine {

Texture* Image::mainTexture() const { return sprite && sprite->texture ? sprite->texture.get() : nullptr; }

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!rt || !sprite) return;
    rt->SetAnchors(rt->anchorMin, rt->anchorMin);  // a native size needs a point anchor
    rt->SetSizeDelta({sprite->rect.width, sprite->rect.height});
}

namespace {
void Quad(std::vector<Vector2>& t, float x0, float y0, float x1, float y1) {
    t.insert(t.end(), {{x0, y0}, {x0, y1}, {x1, y1}, {x0, y0}, {x1, y1}, {x1, y0}});
}
// Point of the unit square's border in direction phi (radians, counter-clockwise from +x) from the centre.
Vector2 Border(float phi) {
    // Stretches the direction until its larger part is 0.5: 45 degrees gives (1, 1) and 0 degrees
    // gives (1, 0.5).
    float dx = std::cos(phi), dy = std::sin(phi);
    float t = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
    return {0.5f + dx * t, 0.5f + dy * t};
}
}  // namespace

void Image::FillShape(std::vector<Vector2>& tri) const {
    // NaN or infinity counts as empty. Simple then replaces any amount with a full one, so
    // fillAmount matters only for Filled.
    float a = std::isfinite(fillAmount) ? Mathf::Clamp01(fillAmount) : 0.0f;
    if (type == Type::Simple) a = 1.0f;
    if (a <= 0) return;
    if (type == Type::Simple || fillMethod == FillMethod::Horizontal) {
        // Origin 1 fills from the far side: an amount of 0.25 covers x from 0.75 to 1.
        if (type == Type::Simple || fillOrigin != 1) Quad(tri, 0, 0, a, 1);
        else Quad(tri, 1 - a, 0, 1, 1);
        return;
    }
    if (fillMethod == FillMethod::Vertical) {
        if (fillOrigin != 1) Quad(tri, 0, 0, 1, a);
        else Quad(tri, 0, 1 - a, 1, 1);
        return;
    }
    // Radial360: a fan from the centre, from the origin edge's middle, through the corners it passes.
    static const float kStart[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
    // Origins 0 to 3 start at the bottom, right, top and left; other numbers are clamped.
    const float start = kStart[std::clamp(fillOrigin, 0, 3)] * Mathf::Deg2Rad;
    const float sweep = a * 2.0f * Mathf::PI * (fillClockwise ? -1.0f : 1.0f);
    const Vector2 c{0.5f, 0.5f};
    Vector2 prev = Border(start);
    // Corners sit at 45° + k·90°; walk them in sweep order.
    const float quarter = 0.5f * Mathf::PI;
    float step = fillClockwise ? -quarter : quarter;
    // The next corner past start in the sweep direction: from -90 degrees, counter-clockwise gives
    // -45 and clockwise gives -135.
    float first =
        (std::floor((start - Mathf::PI / 4) / quarter) + (fillClockwise ? 0.0f : 1.0f)) * quarter + Mathf::PI / 4;
    if (std::fabs(first - start) < 1e-6f) first += step;
    // Half a counter-clockwise turn from -90 degrees passes the corners at -45 and 45, so with the
    // closing triangle below it makes three.
    for (float corner = first; fillClockwise ? corner > start + sweep : corner < start + sweep; corner += step) {
        Vector2 p = Border(corner);
        tri.insert(tri.end(), {c, prev, p});
        prev = p;
    }
    tri.insert(tri.end(), {c, prev, Border(start + sweep)});
}

bool Image::Populate(std::vector<RenderDevice::UIVertex>& out, float alpha) {
    RectTransform* rt = rectTransform();
    if (!rt) return false;
    Color col = FinalColor(alpha);
    if (col.a <= 0) return false;
    Vector3 k[4];
    rt->GetWorldCorners(k);
    // o is one corner and ux and uy are the two edges leaving it, so the rectangle's rotation and
    // scale carry over to each mapped point.
    Vector3 o = k[0], ux = k[3] - k[0], uy = k[1] - k[0];
    if (preserveAspect && sprite && sprite->rect.width > 0 && sprite->rect.height > 0) {
        float rw = ux.magnitude(), rh = uy.magnitude();
        float sa = sprite->rect.width / sprite->rect.height;
        if (rw > 0 && rh > 0) {
            // Too wide for the sprite: a square sprite in 400x100 narrows to w = 100, and o moves
            // 150 along ux to stay centred.
            if (rw / rh > sa) {
                float w = rh * sa;
                o += ux * ((rw - w) * 0.5f / rw);
                ux = ux * (w / rw);
            } else {
                float h = rw / sa;
                o += uy * ((rh - h) * 0.5f / rh);
                uy = uy * (h / rh);
            }
        }
    }
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    if (sprite) sprite->GetUV(u0, v0, u1, v1);
    thread_local std::vector<Vector2> shape;
    shape.clear();
    FillShape(shape);
    if (shape.empty()) return false;
    for (const Vector2& s : shape) {
        Vector3 p = o + ux * s.x + uy * s.y;
        out.push_back({p.x, p.y, u0 + (u1 - u0) * s.x, v0 + (v1 - v0) * s.y, col.r, col.g, col.b, col.a});
    }
    return true;
}

ENGINE_COMPONENT(Image) {
    SpriteField(type.Base<Graphic>(), "sprite", &Image::sprite);
    type.Field("fillAmount", &Image::fillAmount)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("preserveAspect", &Image::preserveAspect);
    // "imageType": "type" already names the component in templates.
    EnumField(type, "imageType", &Image::type, {{"Simple", Image::Type::Simple}, {"Filled", Image::Type::Filled}});
    EnumField(type, "fillMethod", &Image::fillMethod,
              {{"Horizontal", Image::FillMethod::Horizontal},
               {"Vertical", Image::FillMethod::Vertical},
               {"Radial360", Image::FillMethod::Radial360}});
}

std::shared_ptr<Sprite> ReadSprite(const nlohmann::json& j, FieldReadContext& ctx, const std::string& field) {
    // Null or an empty string is accepted as no sprite and is not reported, unlike a name that is
    // not found.
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) return nullptr;
    std::shared_ptr<Sprite> sprite;
    if (j.is_string()) {
        sprite = Resources::Load<Sprite>(j.get<std::string>());
        if (!sprite) ctx.Fail("sprite \"" + j.get<std::string>() + "\" not found");
    } else if (j.is_object() && j.contains("atlas") && j["atlas"].is_string() && j.contains("sprite") &&
               j["sprite"].is_string()) {
        std::string key = j["atlas"].get<std::string>(), name = j["sprite"].get<std::string>();
        auto atlas = Resources::Load<SpriteAtlas>(key);
        // A missing atlas and a missing name end in the same message, which gives both the name
        // and the key.
        sprite = atlas ? atlas->GetSprite(name) : nullptr;
        if (!sprite) ctx.Fail("sprite \"" + name + "\" not found in atlas \"" + key + "\"");
    } else {
        ctx.Fail("\"" + field + "\" must be a picture key or {\"atlas\": key, \"sprite\": name}");
    }
    return sprite;
}

}  // namespace engine
