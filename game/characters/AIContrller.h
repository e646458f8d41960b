#pragma once
#include "engine/core/Ref.h"
#include "game/characters/RoleController.h"

namespace Tamblewick {

// A computer-controlled character: hider, seeker or the boss.
class AIContrller : public RoleController {
public:
    void Awake() override;
    void OnDisable() override;
    void Init(::Tamblewick::RolePlayType rolePlayType) override;
    void InitName(const std::string& name) override;
    void SetSignRect(engine::Transform* warnRect, engine::Transform* seekerRect) override;
    void UpdateSkin(int skinId) override;

    // Hooks the seeker behaviour drives: a call for help names a point to run to; a teleport asks for a
    // new path from the new place.
    void MoveTargetPos(const engine::Vector3& target);
    void ResetWay(bool isReset);
    const engine::Vector3& HelpTarget() const { return helpTarget_; }

    engine::Transform* WarnSignRect() const { return _warnSignRect.get(); }
    engine::Transform* SeekerSignRect() const { return seekerSignRect_.get(); }

private:
    void ItemEvent(const EventArg& obj);

    engine::Ref<engine::Transform> namePoint;
    engine::Ref<engine::Transform> _warnSignRect;
    engine::Ref<engine::Transform> seekerSignRect_;
    engine::Vector3 helpTarget_;  // zero: none
};

}  // namespace Tamblewick
