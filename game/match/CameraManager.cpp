/*
 * Moves the scene camera after a target: SetTarget stores the target and view type, and LateUpdate
 * picks the matching preset and eases position and rotation towards it. The Level preset is first
 * fitted to the target by LevelViewFit, and the fitted copy is kept until the next SetTarget.
 * ImmediateLookAt jumps straight to the preset that LateUpdate last picked.
 */
#include "game/match/CameraManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneSingleton.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "game/core/GameEnums.h"
#include "game/match/LevelViewFit.h"

namespace Tamblewick {

CameraManager* CameraManager::Instance() {
    return engine::SceneSingleton<CameraManager>::Instance([]() -> CameraManager* {
        engine::Camera* cam = engine::Camera::main();
        return cam ? cam->gameObject()->AddComponent<CameraManager>() : nullptr;
    });
}

void CameraManager::Awake() {
    engine::SceneSingleton<CameraManager>::Register(this);
    camera_ = GetComponent<engine::Camera>();
}

void CameraManager::OnDestroy() { engine::SceneSingleton<CameraManager>::Unregister(this); }

engine::Camera* CameraManager::MainCamera() const { return camera_.get(); }

void CameraManager::SetTarget(engine::Transform* target, CameraViewType viewType) {
    targetTrans_ = target;
    viewType_ = viewType;
    // The overview shows the whole level: fitted once here, not every frame.
    fittedLevelView_ = levelViewInfo;
    // The fit uses the camera's field of view and aspect at this moment, so a later change of
    // either needs another SetTarget. levelViewInfo itself is not touched, so each fit starts from
    // the scene's preset.
    if (viewType == CameraViewType::Level && target && camera_)
        fittedLevelView_ =
            LevelViewFit::Fit(levelViewInfo, target->position(), LevelViewFit::Outline(target), camera_->fieldOfView,
                              camera_->aspect(), camera_->nearClipPlane, camera_->farClipPlane);
}

void CameraManager::LateUpdate() {
    engine::Transform* target = targetTrans_.get();
    if (!target) return;
    switch (viewType_) {
        case CameraViewType::Level: curViewInfo_ = fittedLevelView_; break;
        case CameraViewType::People: curViewInfo_ = playerViewInfo; break;
        case CameraViewType::Observe: curViewInfo_ = observeViewInfo; break;
        case CameraViewType::OpeningSeeker: curViewInfo_ = openSeekerViewInfo; break;
        default: break;
    }
    // At damping 3 and a 0.02 s frame the camera covers 0.06 of the remaining way. The clamp
    // matters on frames longer than a third of a second, where the factor would pass 1 and carry
    // the camera beyond its goal.
    float t = engine::Mathf::Clamp01(damping * engine::Time::deltaTime());
    engine::Transform* self = transform();
    engine::Vector3 desired = target->position() + curViewInfo_.position;
    engine::Vector3 current = self->position();
    self->SetPosition(current + (desired - current) * t);
    self->SetRotation(engine::Quaternion::Slerp(self->rotation(), engine::Quaternion::Euler(curViewInfo_.rotate), t));
}

void CameraManager::ImmediateLookAt() {
    engine::Transform* target = targetTrans_.get();
    if (!target) return;
    // Uses curViewInfo_, which LateUpdate sets, so a view type passed to SetTarget counts here
    // only after the next LateUpdate.
    transform()->SetPosition(target->position() + curViewInfo_.position);
    transform()->SetRotation(engine::Quaternion::Euler(curViewInfo_.rotate));
}

void CameraManager::UIFollowTransform(engine::Transform* trans, engine::Transform* uiRect, engine::Vector2 offset) {
    engine::Camera* cam = MainCamera();
    if (!cam || !trans || !uiRect) return;
    engine::Vector3 p = cam->WorldToScreenPoint(trans->position());
    uiRect->SetPosition({p.x + offset.x, p.y + offset.y, 0});
}

ENGINE_COMPONENT(CameraManager) {
    // Builds the reader for one preset; copy below builds its cloning step. Both capture the
    // member pointer by value, because the returned functions outlive the call that made them.
    auto view = [](CameraViewInfo CameraManager::*member) {
        return [member](CameraManager& c, const nlohmann::json& j, engine::FieldReadContext& ctx) {
            CameraViewInfo& v = c.*member;
            // If either key is missing the read fails before anything is written, and the preset
            // keeps the values it had.
            if (!j.is_object() || !j.contains("position") || !j.contains("rotate")) {
                ctx.Fail("a camera preset needs \"position\" and \"rotate\"");
                return;
            }
            engine::FieldTraits<engine::Vector3>::Read(j["position"], v.position, ctx, "position");
            engine::FieldTraits<engine::Vector3>::Read(j["rotate"], v.rotate, ctx, "rotate");
        };
    };
    auto copy = [](CameraViewInfo CameraManager::*member) {
        return [member](const CameraManager& s, CameraManager& d, const engine::CloneMap&) { d.*member = s.*member; };
    };
    type.Custom("levelViewInfo", view(&CameraManager::levelViewInfo), copy(&CameraManager::levelViewInfo))
        .Custom("playerViewInfo", view(&CameraManager::playerViewInfo), copy(&CameraManager::playerViewInfo))
        .Custom("observeViewInfo", view(&CameraManager::observeViewInfo), copy(&CameraManager::observeViewInfo))
        .Custom("openSeekerViewInfo", view(&CameraManager::openSeekerViewInfo),
                copy(&CameraManager::openSeekerViewInfo))
        .Field("damping", &CameraManager::damping);
}

}  // namespace Tamblewick
