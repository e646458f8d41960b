/*
 * Keeps two layers of state: a movement state chosen every frame from the distance to the player,
 * and an animation value that follows it but can also turn to the dance while the movement state
 * stays idle. Start and the ChangePet event share one model swap, which supplies the animator that
 * later animation changes write to. The path agent does the actual travelling; without one the
 * states still change but the pet stays where it is.
 */
#include "game/characters/PetController.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/PathAgent.h"
#include "engine/render/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/DataManager.h"
#include "game/core/EventUtil.h"
#include "game/core/MarkTools.h"
#include "game/core/PetCfg.h"

namespace Tamblewick {

int PetController::PetAnimStateParam() {
    static const int id = engine::Animator::StringToHash("PetAnimState");
    return id;
}

void PetController::Awake() {
    _transform = transform();
    _aiPath = GetComponent<engine::PathAgent>();
}

void PetController::Start() { UpdatePetType(EventArg()); }

void PetController::OnEnable() {
    EventUtil::AddListener(GameEventType::ChangePet, EventHandler::Bind(this, &PetController::UpdatePetType));
}

void PetController::OnDisable() {
    EventUtil::RemoveListener(GameEventType::ChangePet, EventHandler::Bind(this, &PetController::UpdatePetType));
}

void PetController::UpdatePetType(const EventArg&) {
    // Going through None makes the Idle at the end a real change, which UpdateState would
    // otherwise drop as a repeat.
    UpdateState(PetState::None);
    MarkTools::RemoveChild(transform(), false);
    // Cleared before the early return below, so a profile without a pet leaves no animator to
    // write to.
    _animator = nullptr;
    DataManager* dm = DataManager::Instance();
    const PetCfg* pet = dm ? dm->GetPlayerPet() : nullptr;
    if (!pet || !pet->PetPfb) return;
    engine::GameObject* model = engine::Instantiate(pet->PetPfb.get(), transform());
    model->transform()->SetLocalPosition({0, 0, 0});
    if (engine::MeshRenderer* r = model->GetComponentInChildren<engine::MeshRenderer>(true))
        if (pet->Material) r->SetMaterial(pet->Material);
    _animator = model->GetComponentInChildren<engine::Animator>(true);
    UpdateState(PetState::Idle);
}

void PetController::SetPlayer(engine::Transform* playerTrans) {
    _playerTrans = playerTrans;
    if (!playerTrans) return;
    const engine::Vector3 p = playerTrans->TransformPoint({0.5f, 0, -1});
    // With an agent the jump goes through it, so that its path following starts from the new
    // place.
    if (engine::PathAgent* agent = _aiPath.get()) agent->Teleport(p);
    else transform()->SetPosition(p);
    transform()->LookAt(playerTrans->position());
}

void PetController::Update() {
    engine::Transform* player = _playerTrans.get();
    if (!player) {
        UpdateState(PetState::Idle);
        return;
    }
    const float d = engine::Vector3::Distance(transform()->position(), player->position());
    // Two thresholds keep the pet from flickering between states. With the defaults, at 1.8 units
    // an idle pet stays idle, while a running one runs on until it is within 1.5.
    const float threshold = _petState == PetState::Idle ? MaxFollowDis : MinFollowDis;
    engine::PathAgent* agent = _aiPath.get();
    PetState next;
    if (d > threshold) {
        if (agent) {
            agent->canMove = true;
            agent->SetDestination(player->position());
        }
        next = PetState::Run;
    } else {
        if (agent) agent->canMove = false;
        if (_petState == PetState::Idle) {
            // The sum is not cleared by running, so several short rests can add up to one dance.
            _waitTime += engine::Time::deltaTime();
            if (_waitTime >= DanceWaitTime) {
                _waitTime = 0;
                // The movement state remains Idle here, so UpdateState below returns early and the
                // dance goes on until the pet next runs.
                UpdateAnimState(PetAnimState::Dance);
            }
        }
        next = PetState::Idle;
    }
    UpdateState(next);
}

void PetController::UpdateState(PetState s) {
    if (s == _petState) return;
    _petState = s;
    if (s == PetState::Run) UpdateAnimState(PetAnimState::Run);
    else if (s == PetState::Idle) UpdateAnimState(PetAnimState::Idle);
}

void PetController::UpdateAnimState(PetAnimState a) {
    engine::Animator* anim = _animator.get();
    if (!anim || a == _petAnimState) return;
    _petAnimState = a;
    engine::Log::Info("设置宠物动画值为：" + std::to_string(static_cast<int>(a)));
    anim->SetInteger(PetAnimStateParam(), static_cast<int>(a));
}

ENGINE_COMPONENT(PetController) {
    type.Field("MaxFollowDis", &PetController::MaxFollowDis)
        .Field("MinFollowDis", &PetController::MinFollowDis)
        .Field("DanceWaitTime", &PetController::DanceWaitTime);
}

}  // namespace Tamblewick
