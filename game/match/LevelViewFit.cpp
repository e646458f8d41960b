/*
 * Finds how far the overview camera must back off to get a whole level in the picture. Outline
 * turns the level's meshes into world points, and Fit tries growing multiples of the preset offset
 * on them. Each try goes through Shows, which projects the points one by one with Project. Nothing
 * is stored between calls, so the points must be gathered again when the level moves.
 */
#include "game/match/LevelViewFit.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/render/MeshRenderer.h"

namespace Tamblewick {

std::vector<engine::Vector3> LevelViewFit::Outline(engine::Transform* levelRoot) {
    std::vector<engine::Vector3> points;
    if (!levelRoot) return points;
    std::vector<engine::MeshRenderer*> renderers;
    for (const char* group : {"WallObjs", "FloorObjs"}) {
        engine::Transform* t = levelRoot->Find(group);
        if (!t) continue;
        renderers.clear();
        t->gameObject()->GetComponentsInChildren<engine::MeshRenderer>(renderers);
        for (const engine::MeshRenderer* r : renderers) {
            const engine::Bounds& b = r->sharedMesh() ? r->sharedMesh()->bounds() : engine::Bounds();
            const engine::Vector3 lo = b.min(), hi = b.max();
            const engine::Matrix4x4& m = r->transform()->localToWorldMatrix();
            // The bits of i pick the corner: i = 5 takes hi.x, lo.y and hi.z. All eight are needed
            // because a turned box can reach farthest with any of them.
            for (int i = 0; i < 8; ++i)
                points.push_back(m.MultiplyPoint3x4({i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z}));
        }
    }
    return points;
}

engine::Vector3 LevelViewFit::Project(const CameraViewInfo& view, const engine::Vector3& target,
                                      const engine::Vector3& p, float fovDegrees, float aspect) {
    const engine::Vector3 eye = target + view.position;
    const engine::Vector3 local = engine::Quaternion::Inverse(engine::Quaternion::Euler(view.rotate)) * (p - eye);
    const float t = std::tan(fovDegrees * engine::Mathf::Deg2Rad * 0.5f);
    // At or behind the camera the division would blow up or mirror the point. The centre is a
    // placeholder; the depth makes Shows reject it while nearClip is at least 1e-4.
    if (local.z <= 1e-4f) return {0.5f, 0.5f, local.z};
    // With a 90 degree field of view t is 1, so at aspect 2 the local point (4, 2.5, 5) lands at
    // (0.7, 0.75).
    return {0.5f + 0.5f * local.x / (local.z * t * aspect), 0.5f + 0.5f * local.y / (local.z * t), local.z};
}

bool LevelViewFit::Shows(const CameraViewInfo& view, const engine::Vector3& target,
                         const std::vector<engine::Vector3>& points, float fovDegrees, float aspect, float nearClip,
                         float farClip, float margin) {
    for (const engine::Vector3& p : points) {
        const engine::Vector3 v = Project(view, target, p, fovDegrees, aspect);
        if (v.z <= nearClip || v.z >= farClip || v.x < margin || v.x > 1 - margin || v.y < margin || v.y > 1 - margin)
            return false;
    }
    return true;
}

CameraViewInfo LevelViewFit::Fit(const CameraViewInfo& preset, const engine::Vector3& target,
                                 const std::vector<engine::Vector3>& points, float fovDegrees, float aspect,
                                 float nearClip, float farClip) {
    // Written as !(aspect > 0) so that NaN is turned away too.
    if (points.empty() || !(aspect > 0) || !std::isfinite(aspect)) return preset;
    auto shows = [&](const CameraViewInfo& v) {
        return Shows(v, target, points, fovDegrees, aspect, nearClip, farClip);
    };
    if (shows(preset)) return preset;
    auto scaled = [&](float s) {
        CameraViewInfo v = preset;
        v.position = preset.position * s;
        return v;
    };
    // Backing off only ever shows more, until the far plane cuts the level: double until the level is
    // shown, then halve the interval. A level larger than the far plane allows gets the farthest view.
    const float length = preset.position.magnitude();
    const float farthest = length > 1e-4f ? farClip / length : 1.0f;
    // With an offset of length 20 and a far plane at 100, farthest is 5 and hi runs through 2, 4
    // and 5.
    float lo = 1, hi = std::min(2.0f, farthest);
    while (hi < farthest && !shows(scaled(hi))) lo = hi, hi = std::min(hi * 2, farthest);
    if (!shows(scaled(hi))) return scaled(hi);
    // Here lo fails and hi shows the level, so returning hi keeps it whole. From 2 and 4 this
    // takes eight halvings.
    while (hi - lo > 0.01f) {
        const float mid = (lo + hi) / 2;
        (shows(scaled(mid)) ? hi : lo) = mid;
    }
    return scaled(hi);
}

}  // namespace Tamblewick
