#include "game/characters/PlayerContrller.h"

#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/Joystick.h"
#include "game/core/DataManager.h"
#include "game/core/EventUtil.h"
#include "game/core/PrefabsManager.h"
#include "game/flow/UIManager.h"
#include "game/match/LevelController.h"

namespace Tamblewick {

namespace {
constexpr float kAxisFallback = 0.01f;  // keyboard values below this give way to the stick
constexpr float kMinStick = 0.1f;       // shorter input vectors leave the character standing
constexpr float kFallSpeed = 9.8f;      // without floor contact [Units: wu/s]

// Invalid input (NaN, out of range) never reaches the body.
float SaneAxis(float v) { return std::isfinite(v) ? std::fmax(-1.0f, std::fmin(1.0f, v)) : 0.0f; }
}  // namespace

PlayerContrller::PlayerContrller() { roleBaseType = ::Tamblewick::RoleBaseType::Player; }

void PlayerContrller::Awake() {
    RoleController::Awake();
    if (!GetComponent<engine::AudioListener>()) gameObject()->AddComponent<engine::AudioListener>();
    roleBaseType = ::Tamblewick::RoleBaseType::Player;
    ChangeLayer(Layer::Player);
}

void PlayerContrller::Start() {
    PrefabsManager* pm = PrefabsManager::Instance();
    if (engine::GameObject* halo = pm ? pm->throughHaloPfb.get() : nullptr) {
        engine::GameObject* copy = engine::Instantiate(halo, transform());
        copy->transform()->SetLocalPosition({0, 1, 0});
        copy->SetActive(false);
        throughHaloObj = copy;
    }
    DataManager* dm = DataManager::Instance();
    originalSpeed = dm ? dm->RoleInitSpeed : speed;
    if (UIManager* ui = UIManager::Instance()) joystick = ui->variableJoystick;
    if (pm)
        if (engine::GameObject* trail =
                pm->CreateEffect(EffectType::AccTrailing, transform()->position(), -1, transform())) {
            trail->SetActive(false);
            accTrailingObj = trail;
        }
}

void PlayerContrller::OnEnable() {
    RoleController::OnEnable();
    EventUtil::AddListener(GameEventType::ChangeSkin, EventHandler::Bind(this, &PlayerContrller::ChangeSkin));
    if (engine::Joystick* j = joystick.get()) j->Reset();
}

void PlayerContrller::OnDisable() {
    RoleController::OnDisable();
    EventUtil::RemoveListener(GameEventType::ChangeSkin, EventHandler::Bind(this, &PlayerContrller::ChangeSkin));
}

void PlayerContrller::Move() {
    RoleController::Move();
    float s = speed;
    // Raw axes: the speed never depends on the push, and the smoothed ones would carry the character on
    // for a third of a second after the key is let go.
    float h = SaneAxis(engine::Input::GetAxisRaw("Horizontal"));
    float v = SaneAxis(engine::Input::GetAxisRaw("Vertical"));
    engine::Joystick* stick = joystick.get();
    if (std::fabs(h) < kAxisFallback) h = stick ? SaneAxis(stick->Horizontal()) : 0.0f;
    if (std::fabs(v) < kAxisFallback) v = stick ? SaneAxis(stick->Vertical()) : 0.0f;
    // Fixed world axes: right is +z, up is -x, whatever the facing or the level's turn (the camera looks
    // along -x so that these read as screen right and screen up).
    direction = engine::Vector3(-v, 0, h);
    engine::Transform* self = transform();
    engine::Vector3 velocity = engine::Vector3::zero();
    if (direction.magnitude() >= kMinStick) {
        SetAnimState(::Tamblewick::AnimState::Walk);
        self->LookAt(self->position() + direction);
        if (_wallNum >= 2) s *= 0.5f;  // pressed into a corner
        velocity = self->forward() * s;
    } else {
        SetAnimState(::Tamblewick::AnimState::Idle);
    }
    engine::Rigidbody* body = _rigidbody.get();
    if (!body) return;
    if (_floorNum != 0) body->SetUseGravity(true);
    else velocity -= self->up() * kFallSpeed;
    body->MovePosition(body->position() + velocity * engine::Time::fixedDeltaTime());
    body->SetVelocity(engine::Vector3::zero());  // pushes from other bodies do not carry over
    moveDirection = velocity;
}

void PlayerContrller::CountContact(const engine::Collision& collision, int delta) {
    engine::GameObject* other = collision.gameObject();
    if (!other) return;
    const int layer = other->layer();
    if (layer == Layer::Floor) _floorNum += delta;
    else if (layer == Layer::InWall || layer == Layer::OutWall) _wallNum += delta;
}

void PlayerContrller::OnCollisionEnter(const engine::Collision& collision) { CountContact(collision, +1); }
void PlayerContrller::OnCollisionExit(const engine::Collision& collision) { CountContact(collision, -1); }

void PlayerContrller::SetPlaybackSpeed(float s) {
    if (engine::Animator* a = animator.get()) a->speed = s;
}

void PlayerContrller::UseAccItem() {
    DataManager* dm = DataManager::Instance();
    if (!dm) return;
    accRemainingTime = dm->AccTime;  // a new speed-up restarts the timer; times do not add up
    speed = dm->RoleActSpeed;
    if (originalSpeed > 0) SetPlaybackSpeed(dm->RoleActSpeed / originalSpeed);
    if (engine::GameObject* trail = accTrailingObj.get()) trail->SetActive(true);
}

void PlayerContrller::UseThroughItem() {
    DataManager* dm = DataManager::Instance();
    if (!dm) return;
    throughTime = dm->ThroughTime;
    // Inner walls and doors only: the outer wall stays solid.
    engine::Physics::IgnoreLayerCollision(Layer::Player, Layer::InWall, true);
    engine::Physics::IgnoreLayerCollision(Layer::Player, Layer::Door, true);
    if (engine::GameObject* halo = throughHaloObj.get()) halo->SetActive(true);
}

void PlayerContrller::SetSkinMaterials(const std::shared_ptr<engine::Material>& from,
                                       const std::shared_ptr<engine::Material>& to) {
    // The model is built of several skinned parts that share the skin material.
    for (engine::SkinnedMeshRenderer* r : gameObject()->GetComponentsInChildren<engine::SkinnedMeshRenderer>(true)) {
        const std::shared_ptr<engine::Material>& m = r->material();
        if (m == from || (hideMaterial_ && m == hideMaterial_)) r->SetMaterial(to);
    }
}

void PlayerContrller::UseInvisibleItem() {
    DataManager* dm = DataManager::Instance();
    PrefabsManager* pm = PrefabsManager::Instance();
    if (!dm) return;
    invisibleTime = dm->InvTime;
    if (!pm || !pm->peopleHideMaterial) return;
    auto hide = std::make_shared<engine::Material>(*pm->peopleHideMaterial);
    if (_origiMaterial) {
        const engine::Color c = _origiMaterial->color;
        hide->color = engine::Color(c.r, c.g, c.b, 0.5f);
        hide->mainTexture = _origiMaterial->mainTexture;
    }
    SetSkinMaterials(_origiMaterial, hide);
    hideMaterial_ = hide;
}

void PlayerContrller::Update() {
    LevelController* level = levelController.get();
    if (!level || level->GameState() != LevelGameState::Playing) return;
    const float dt = engine::Time::deltaTime();
    if (accRemainingTime > 0) {
        accRemainingTime -= dt;
        if (accRemainingTime <= 0 && speed > originalSpeed) {
            speed = originalSpeed;
            if (engine::GameObject* trail = accTrailingObj.get()) trail->SetActive(false);
            SetPlaybackSpeed(1);
        }
    }
    if (throughTime > 0) {
        throughTime -= dt;
        if (throughTime <= 0) {
            engine::Physics::IgnoreLayerCollision(Layer::Player, Layer::InWall, false);
            engine::Physics::IgnoreLayerCollision(Layer::Player, Layer::Door, false);
            if (engine::GameObject* halo = throughHaloObj.get()) halo->SetActive(false);
        }
    }
    if (invisibleTime > 0) {
        invisibleTime -= dt;
        if (invisibleTime <= 0 && hideMaterial_) {
            SetSkinMaterials(hideMaterial_, _origiMaterial);
            hideMaterial_ = nullptr;
        }
    }
}

bool PlayerContrller::GetCaught() {
    if (invisibleTime > 0) return false;
    if (!RoleController::GetCaught()) return false;
    // The hiding player's capture ends the match, unless the catch already ended it (the player was the
    // last free hider): one end, one result.
    LevelController* level = levelController.get();
    if (!level || level->GameState() != LevelGameState::End) EventUtil::SendMessage(GameEventType::EndGame);
    return true;
}

void PlayerContrller::StartGame(const EventArg& obj) {
    RoleController::StartGame(obj);
    SetRolePlayState(::Tamblewick::RolePlayState::Normal);  // free at every start, also after a capture
}

void PlayerContrller::EndGame(const EventArg& obj) {
    RoleController::EndGame(obj);
    SetPlaybackSpeed(1);
}

void PlayerContrller::UpdateSkin(int skinId) {
    RoleController::UpdateSkin(skinId);
    if (engine::SkinnedMeshRenderer* r = skinnedMesh.get()) _origiMaterial = r->material();
}

void PlayerContrller::ChangeSkin(const EventArg& obj) {
    if (const std::int32_t* id = obj.AsInt()) UpdateSkin(*id);
}

ENGINE_COMPONENT(PlayerContrller) { type.Base<RoleController>(); }

}  // namespace Tamblewick
