/*
 * Converts points between world, viewport and screen space and builds picking rays. World points
 * go through the view and projection matrices; the way back uses the field of view directly,
 * without inverting the projection. The screen variants just scale by the pixel size and pass on
 * to the viewport ones. Enabled cameras sit in the renderer's list, which main and allCamerasCount
 * read.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Renderer.h"

namespace engine {

Camera::~Camera() = default;

Camera* Camera::main() {
    Engine* e = Engine::Current();
    Renderer* r = e ? e->FindSystem<Renderer>() : nullptr;
    if (!r) return nullptr;
    // With several tagged cameras the first in the renderer's list wins.
    for (Camera* c : r->cameras())
        if (c->gameObject()->tag == "MainCamera") return c;
    return r->cameras().empty() ? nullptr : r->cameras().front();
}

int Camera::allCamerasCount() {
    Engine* e = Engine::Current();
    Renderer* r = e ? e->FindSystem<Renderer>() : nullptr;
    return r ? static_cast<int>(r->cameras().size()) : 0;
}

int Camera::pixelWidth() const { return Screen::width(); }
int Camera::pixelHeight() const { return Screen::height(); }
float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

Matrix4x4 Camera::worldToCameraMatrix() const {
    // Scale of the camera object does not stretch the view.
    return Matrix4x4::TRS(transform()->position(), transform()->rotation(), Vector3::one()).inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
    float n = nearClipPlane > 1e-4f ? nearClipPlane : 1e-4f;
    // Keeps the depth range from being empty or reversed, which would break the projection: near
    // 0.3 with far 0.1 gives f = 0.301.
    float f = farClipPlane > n + 1e-3f ? farClipPlane : n + 1e-3f;
    return Matrix4x4::Perspective(Mathf::Clamp(fieldOfView, 1.0f, 179.0f), aspect(), n, f);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& p) const {
    Vector3 v = worldToCameraMatrix().MultiplyPoint3x4(p);
    float clip[4];
    projectionMatrix().MultiplyPoint4(v, clip);
    // A point level with the camera has w near 0; the small substitute keeps the division finite.
    // The returned z is the view distance, not the projected depth, because ViewportToWorldPoint
    // takes it as its input.
    float w = std::fabs(clip[3]) < 1e-7f ? 1e-7f : clip[3];
    return {(clip[0] / w + 1.0f) * 0.5f, (clip[1] / w + 1.0f) * 0.5f, v.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& p) const {
    Vector3 v = WorldToViewportPoint(p);
    return {v.x * pixelWidth(), v.y * pixelHeight(), v.z};
}

// At distance z the view's half height is tan(fov / 2) * z. With 60 degrees, aspect 0.5625 and vp
// (1, 0.5, 10), local is about (3.25, 0, 10). The clamp must stay the same as in projectionMatrix,
// or the round trip drifts. A z of 0 gives the camera position for any x and y.
Vector3 Camera::ViewportToWorldPoint(const Vector3& vp) const {
    float t = std::tan(Mathf::Clamp(fieldOfView, 1.0f, 179.0f) * Mathf::Deg2Rad * 0.5f);
    Vector3 local{(vp.x * 2 - 1) * t * aspect() * vp.z, (vp.y * 2 - 1) * t * vp.z, vp.z};
    return transform()->position() + transform()->rotation() * local;
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& s) const { return {s.x / pixelWidth(), s.y / pixelHeight(), s.z}; }

Vector3 Camera::ScreenToWorldPoint(const Vector3& s) const { return ViewportToWorldPoint(ScreenToViewportPoint(s)); }

Ray Camera::ViewportPointToRay(const Vector3& vp) const {
    float t = std::tan(Mathf::Clamp(fieldOfView, 1.0f, 179.0f) * Mathf::Deg2Rad * 0.5f);
    // With local z at 1, dir * nearClipPlane ends on the near plane for off-centre points too; a
    // unit-length vector would fall short of it.
    Vector3 local{(vp.x * 2 - 1) * t * aspect(), (vp.y * 2 - 1) * t, 1.0f};
    Vector3 dir = transform()->rotation() * local;
    // Starts on the near plane, as picking expects.
    return Ray(transform()->position() + dir * nearClipPlane, dir);
}

Ray Camera::ScreenPointToRay(const Vector3& s) const { return ViewportPointToRay(ScreenToViewportPoint(s)); }

void Camera::OnEnable() { Renderer::Get().Add(this); }
void Camera::OnDisable() { Renderer::Get().Remove(this); }

ENGINE_COMPONENT(Camera) {
    type.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        // A number (-1 or 4294967295 for every layer) or a list of layer numbers.
        .Custom(
            "cullingMask",
            [](Camera& c, const nlohmann::json& j, FieldReadContext& ctx) {
                if (j.is_number_integer()) {
                    // Read as 64 bits first, so that -1 and 4294967295 both narrow to a mask with
                    // all bits set.
                    c.cullingMask = static_cast<std::uint32_t>(j.get<long long>());
                } else if (j.is_array()) {
                    // The list [0, 3] gives 1 | 8 = 9, and an empty list gives 0, which draws no
                    // layer. An entry out of range is reported and adds no bit.
                    std::uint32_t mask = 0;
                    for (const auto& l : j) {
                        int layer = l.is_number_integer() ? l.get<int>() : -1;
                        if (layer < 0 || layer > 31) ctx.Fail("\"cullingMask\" layers must be 0..31");
                        else mask |= 1u << layer;
                    }
                    c.cullingMask = mask;
                } else {
                    ctx.Fail("\"cullingMask\" must be a bit mask or a list of layers");
                }
            },
            [](const Camera& s, Camera& d, const CloneMap&) { d.cullingMask = s.cullingMask; })
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("depth", &Camera::depth);
}

}  // namespace engine
