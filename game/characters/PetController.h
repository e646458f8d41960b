#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/EventArg.h"
#include "game/core/GameEnums.h"

namespace engine {
class Animator;
class PathAgent;
class Transform;
}  // namespace engine

namespace Tamblewick {

// The chosen pet: shows the profile's pet model and follows the player's character over the path graph,
// idling, running, and dancing after a while of idling.
class PetController : public engine::Component {
public:
    using PetState = ::Tamblewick::PetState;
    using PetAnimState = ::Tamblewick::PetAnimState;

    float MaxFollowDis = 2;     // [wu] an idle pet starts running beyond this
    float MinFollowDis = 1.5f;  // [wu] a running pet stops this close
    float DanceWaitTime = 2;    // [s] accumulated idling before a dance

    // Identifier of the pet controllers' "PetAnimState" parameter.
    static int PetAnimStateParam();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Shows the profile's pet in place of the previous model (payload not read).
    void UpdatePetType(const EventArg& obj);
    // Follow this character; the pet appears half a unit to its right and one unit behind, facing it.
    void SetPlayer(engine::Transform* playerTrans);

    engine::Transform* PlayerTrans() const { return _playerTrans.get(); }
    PetState CurPetState() const { return _petState; }
    PetAnimState CurPetAnimState() const { return _petAnimState; }
    engine::Animator* CurAnimator() const { return _animator.get(); }

private:
    void UpdateState(PetState s);
    void UpdateAnimState(PetAnimState a);

    engine::Ref<engine::PathAgent> _aiPath;
    engine::Ref<engine::Transform> _transform;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::Transform> _playerTrans;
    PetState _petState = PetState::None;
    PetAnimState _petAnimState = PetAnimState::None;
    float _waitTime = 0;
};

}  // namespace Tamblewick
