#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "game/core/EventArg.h"
#include "game/core/GameEnums.h"

namespace engine {
class Animator;
class AudioSource;
class CapsuleCollider;
class GameObject;
class ParticleSystem;
class Rigidbody;
class SkinnedMeshRenderer;
class Transform;
struct RaycastHit;
}  // namespace engine

namespace Tamblewick {

class LevelController;

// Base of every character: physics body and capsule, animation state, dust and footstep sound, side and
// match state, and the wall queries that find hiding places.
class RoleController : public engine::Component {
public:
    // Shape of every character's collision capsule.
    struct PlayerInitData {
        static const engine::Vector3& center();
        static constexpr float radius = 0.8f;  // [Units: wu]
        static constexpr float height = 3.0f;  // total, caps included [Units: wu]
    };

    RoleController();
    ~RoleController() override;

    const std::string& RoleName() const { return roleName_; }
    ::Tamblewick::RolePlayState RolePlayState() const { return rolePlayState_; }
    ::Tamblewick::RolePlayType RolePlayType() const { return rolePlayType_; }
    ::Tamblewick::RoleBaseType RoleBaseType() const { return roleBaseType; }
    float RescuedCoolTime() const { return rescuedCoolTime_; }
    int RandomId() const { return randomId; }
    float Speed() const { return speed; }
    engine::Transform* BodyTrans() const { return bodyTrans.get(); }
    engine::GameObject* ScanObj() const { return scanObj_.get(); }
    ::Tamblewick::AnimState CurrentAnimState() const { return animState_; }
    float CaughtCoolTime() const { return caughtCoolTime; }
    bool IsInWater() const { return inWater_; }

    engine::Ref<LevelController> levelController;

    // Life cycle (creation, enable, disable, physics step).
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

    virtual void Init(::Tamblewick::RolePlayType rolePlayType);
    virtual void InitName(const std::string& name);
    virtual void SetSignRect(engine::Transform* /*warnRect*/, engine::Transform* /*seekerRect*/) {}
    virtual void Prepare(const EventArg& obj);
    virtual void StartGame(const EventArg& obj);
    virtual void EndGame(const EventArg& obj);
    virtual void UpdateSkin(int skinId);
    virtual void Move();
    virtual void SetRolePlayState(::Tamblewick::RolePlayState state);
    // True when this call caught the character: only while playing, once, and not during the catch cool-down.
    virtual bool GetCaught();
    // Frees a caught character (a touch on its cage by a free hider).
    virtual void Rescued();

    void PlayerGameAinm(bool isWin);
    // Walking or swimming presentation; ignored while caught.
    void EnterWaterPool(bool isEnter);

    // A walkable point that an inner wall hides from scanPoint, or the zero vector when 5 attempts fail.
    static engine::Vector3 GetFieldOfViewWallBackPostion(const engine::Vector3& scanPoint);

protected:
    void SetAnimState(::Tamblewick::AnimState state);
    void ChangeLayer(int layer);

    engine::Ref<engine::Transform> _transform;
    engine::Ref<engine::Rigidbody> _rigidbody;
    engine::Ref<engine::CapsuleCollider> _capsuleCollider;
    engine::Ref<engine::AudioSource> _moveAudio;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Transform> bodyTrans;
    ::Tamblewick::RoleBaseType roleBaseType = ::Tamblewick::RoleBaseType::AI;
    engine::Ref<engine::SkinnedMeshRenderer> skinnedMesh;
    float speed = 10;  // [Units: wu/s]
    engine::Vector3 moveDirection{0, 0, 1};
    int randomId = 0;

private:
    void InitRigidbody();
    void TintCone(engine::GameObject* scan);
    bool IsActivity();
    void PlayDustEf();
    void CallHelp();
    // Farthest inner-wall hit along a random horizontal ray from origin.
    static bool GetFieldOfViewWall(const engine::Vector3& origin, engine::RaycastHit& out);

    std::string roleName_;
    ::Tamblewick::RolePlayState rolePlayState_ = ::Tamblewick::RolePlayState::Normal;
    ::Tamblewick::RolePlayType rolePlayType_ = ::Tamblewick::RolePlayType::People;
    ::Tamblewick::AnimState animState_ = ::Tamblewick::AnimState::Idle;
    engine::Ref<engine::GameObject> scanObj_;
    float _dustCoolTime = 0;
    engine::Ref<engine::ParticleSystem> dustParticle;
    engine::Ref<engine::ParticleSystem> waterDustParticle;
    engine::Ref<engine::ParticleSystem> smokeParticle;
    engine::Ref<engine::ParticleSystem> _curDust;
    float helpTime = 0;
    float caughtCoolTime = 0;
    float rescuedCoolTime_ = 0;
    bool inWater_ = false;
};

}  // namespace Tamblewick
