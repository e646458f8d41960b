/*
 * Keeps a sign on the screen's edge region while its target is out of view. Init supplies the
 * target, and the match events switch tracking on and off through _isPlaying. While tracking,
 * Update shows or hides the image by IsInView, then clamps the target's screen point into the
 * allowed rectangle and turns the sign towards it.
 */
#include "game/match/SeekerSign.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/GameManager.h"

namespace Tamblewick {

ENGINE_COMPONENT(SeekerSign) { type.Base<UIItemBase>(); }

void SeekerSign::Awake() {
    UIItemBase::Awake();
    _img = gameObject()->GetComponentInChildren<engine::Image>(true);
    if (engine::Image* img = _img.get()) img->SetEnabled(false);
}

void SeekerSign::Init(engine::Transform* targetTrans) { _targetTrans = targetTrans; }

void SeekerSign::PrepareGameEvent(const EventArg&) { _isPlaying = true; }

// Tracking may already run since PrepareGameEvent; the image stays off only until the next Update
// decides again.
void SeekerSign::StartGame(const EventArg&) {
    _isPlaying = true;
    if (engine::Image* img = _img.get()) img->SetEnabled(false);
}

void SeekerSign::GameEnd(const EventArg&) {
    _isPlaying = false;
    // Update returns early from now on, so an image left on would stay on.
    if (engine::Image* img = _img.get()) img->SetEnabled(false);
}

bool SeekerSign::IsInView(const engine::Vector3& worldPoint) {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return false;
    const engine::Vector3 v = cam->WorldToViewportPoint(worldPoint);
    engine::Transform* t = cam->transform();
    const engine::Vector3 d = (worldPoint - t->position()).normalized();
    // The dot product rules out points behind the camera, whose projection can still fall inside
    // 0..1.
    return engine::Vector3::Dot(d, t->forward()) > 0 && v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1;
}

engine::Vector3 SeekerSign::GetClampPos(const engine::Vector3& p, const engine::Rect& area) {
    // std::clamp needs low <= high. The max ensures this when the sign is larger than the screen,
    // and the sign then stays at the minimum.
    return {std::clamp(p.x, area.xMin(), std::max(area.xMin(), area.xMax())),
            std::clamp(p.y, area.yMin(), std::max(area.yMin(), area.yMax())), 0};
}

engine::Vector3 SeekerSign::LookAt2D(engine::Transform* from, const engine::Vector3& to) {
    const engine::Vector3 f = from->position();
    const float a = std::atan2(to.y - f.y, to.x - f.x) * 180.0f / 3.1415927f;
    const float z0 = from->eulerAngles().z;
    // The 90 comes off because up, not right, must face the target: one straight to the right
    // gives a = 0 and a final z of -90.
    float b = a - 90.0f - z0;
    if (b > 180.0f) b -= 360.0f;
    return {0, 0, b + z0};
}

engine::Rect SeekerSign::CalRectByCanvas() const {
    engine::Vector2 size;
    if (_rect) size = _rect->size();
    // On a screen 1080 wide, a sign 100 wide may have its centre from 50 to 1030.
    const float w = size.x, h = size.y;
    return {w / 2, h / 2, static_cast<float>(engine::Screen::width()) - w,
            static_cast<float>(engine::Screen::height()) - h};
}

void SeekerSign::Update() {
    engine::Transform* target = _targetTrans.get();
    if (!_isPlaying || !target || GameManager::Instance()->LevelType == LevelType::Award) return;
    engine::Camera* cam = engine::Camera::main();
    const engine::Vector3 world = target->position();
    if (engine::Image* img = _img.get()) img->SetEnabled(!IsInView(world));
    if (!cam) return;
    const engine::Vector3 p = cam->WorldToScreenPoint(world);
    transform()->SetPosition(GetClampPos(p, CalRectByCanvas()));
    // Must follow SetPosition, since LookAt2D measures the direction from the sign's new place.
    transform()->SetEulerAngles(LookAt2D(transform(), p));
}

}  // namespace Tamblewick
