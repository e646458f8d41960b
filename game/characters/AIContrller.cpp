#include "game/characters/AIContrller.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/core/DataManager.h"
#include "game/core/EventUtil.h"
#include "game/match/SeekerSign.h"

namespace Tamblewick {

void AIContrller::Awake() {
    RoleController::Awake();
    namePoint = transform()->Find("NamePoint");
}

void AIContrller::OnDisable() {
    RoleController::OnDisable();
    EventUtil::RemoveListener(GameEventType::ItemEvent, EventHandler::Bind(this, &AIContrller::ItemEvent));
}

void AIContrller::Init(::Tamblewick::RolePlayType t) {
    RoleController::Init(t);
    if (t == ::Tamblewick::RolePlayType::Seeker || t == ::Tamblewick::RolePlayType::Boos) {
        EventUtil::AddListener(GameEventType::ItemEvent, EventHandler::Bind(this, &AIContrller::ItemEvent));
        speed -= 0.5f;
    }
}

void AIContrller::InitName(const std::string& name) { RoleController::InitName(name); }

void AIContrller::SetSignRect(engine::Transform* warnRect, engine::Transform* seekerRect) {
    _warnSignRect = warnRect;
    if (seekerRect && RoleBaseType() == ::Tamblewick::RoleBaseType::AI &&
        RolePlayType() != ::Tamblewick::RolePlayType::People) {
        seekerSignRect_ = seekerRect;
        if (SeekerSign* sign = seekerRect->gameObject()->GetComponent<SeekerSign>()) sign->Init(transform());
    }
}

void AIContrller::UpdateSkin(int skinId) {
    RoleController::UpdateSkin(skinId);
    if (RolePlayType() != ::Tamblewick::RolePlayType::Boos) return;
    if (engine::Transform* body = bodyTrans.get()) engine::DOScale(body, {2, 2, 2}, 2.0f);
    if (DataManager* dm = DataManager::Instance()) speed = static_cast<float>(dm->BossSpeed);
}

void AIContrller::MoveTargetPos(const engine::Vector3& target) { helpTarget_ = target; }

void AIContrller::ResetWay(bool) {
    // Paths arrive with the seeker behaviour; until then there is no way to drop.
}

void AIContrller::ItemEvent(const EventArg&) {
    // Seekers remember hiders' traces; the chase itself arrives with the seeker behaviour.
}

ENGINE_COMPONENT(AIContrller) { type.Base<RoleController>(); }

}  // namespace Tamblewick
