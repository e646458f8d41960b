#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "game/match/CameraViewInfo.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace Tamblewick {

enum class CameraViewType;

// Drives the scene camera: eases after one target with one of four presets, snaps after a teleport,
// and places screen labels over world points.
class CameraManager : public engine::Component {
public:
    // Presets, set in the scene.
    CameraViewInfo levelViewInfo;
    CameraViewInfo playerViewInfo;
    CameraViewInfo observeViewInfo;
    CameraViewInfo openSeekerViewInfo;
    float damping = 3;  // easing rate [1/s]

    // The registered manager, else one found in the scene, else a new one on the main camera (null without
    // one) (SceneSingleton).
    static CameraManager* Instance();

    engine::Camera* MainCamera() const;
    engine::Transform* TargetTrans() const { return targetTrans_.get(); }
    void SetTarget(engine::Transform* target, CameraViewType viewType);
    void ClearTarget() { targetTrans_ = nullptr; }
    void ImmediateLookAt();
    // Puts uiRect at the screen point of trans's position plus offset (pixels).
    void UIFollowTransform(engine::Transform* trans, engine::Transform* uiRect, engine::Vector2 offset);

    CameraViewType viewType() const { return viewType_; }
    // The Level preset as fitted to the current target (levelViewInfo itself when the level fits it).
    const CameraViewInfo& fittedLevelView() const { return fittedLevelView_; }
    const CameraViewInfo& curViewInfo() const { return curViewInfo_; }

    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;

private:
    engine::Ref<engine::Transform> targetTrans_;
    engine::Ref<engine::Camera> camera_;
    CameraViewType viewType_{};
    CameraViewInfo curViewInfo_;
    CameraViewInfo fittedLevelView_;  // levelViewInfo fitted to the level last targeted
};

}  // namespace Tamblewick
