#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

namespace engine {

// A perspective view from its object's transform (looking along +z), drawing the whole screen.
class Camera : public Component {
public:
    // --- editor fields
    float fieldOfView = 60.0f;                // vertical, degrees [Limit: 1..179]
    float nearClipPlane = 0.3f;               // units [Limit: > 0]
    float farClipPlane = 1000.0f;             // units [Limit: > near]
    std::uint32_t cullingMask = 0xffffffffu;  // bit n draws layer n
    // Clear colour; a scene's "background" setting overrides it.
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    float depth = 0;  // cameras draw in ascending depth

    ~Camera() override;

    // First enabled camera tagged "MainCamera", else the first enabled camera; null when none.
    static Camera* main();
    static int allCamerasCount();

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;
    bool DrawsLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask >> layer) & 1u; }

    // Pixels with origin bottom-left; z is the distance in front of the camera along its view axis.
    Vector3 WorldToScreenPoint(const Vector3& p) const;
    // 0..1 across the view (origin bottom-left); z as above.
    Vector3 WorldToViewportPoint(const Vector3& p) const;
    Vector3 ViewportToWorldPoint(const Vector3& v) const;
    Vector3 ScreenToWorldPoint(const Vector3& s) const;
    Vector3 ScreenToViewportPoint(const Vector3& s) const;
    // From the camera through a screen pixel (origin bottom-left).
    Ray ScreenPointToRay(const Vector3& screen) const;
    Ray ViewportPointToRay(const Vector3& viewport) const;

    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 projectionMatrix() const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
