#include "game/characters/RoleController.h"

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/nav/Pathfinder.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/core/AnimParam.h"
#include "game/core/DataManager.h"
#include "game/core/EventUtil.h"
#include "game/core/PrefabsManager.h"

namespace Tamblewick {

namespace {
constexpr float kWallRayLength = 999.0f;  // [Units: wu]
}

const engine::Vector3& RoleController::PlayerInitData::center() {
    static const engine::Vector3 c{0, 1.4f, 0};
    return c;
}

RoleController::RoleController() = default;
RoleController::~RoleController() = default;

void RoleController::Awake() {
    _transform = transform();
    animator = GetComponent<engine::Animator>();
    _moveAudio = GetComponent<engine::AudioSource>();
    skinnedMesh = gameObject()->GetComponentInChildren<engine::SkinnedMeshRenderer>(true);
    if (engine::Transform* body = transform()->Find("Body")) bodyTrans = body;
    auto particle = [this](const char* child) -> engine::ParticleSystem* {
        engine::Transform* t = transform()->Find(child);
        return t ? t->gameObject()->GetComponent<engine::ParticleSystem>() : nullptr;
    };
    dustParticle = particle("Dust");
    waterDustParticle = particle("WaterDust");
    smokeParticle = particle("Smoke");
    randomId = engine::Random::Range(0, 10000);
    _curDust = dustParticle;
    InitRigidbody();
}

void RoleController::InitRigidbody() {
    _rigidbody = GetComponent<engine::Rigidbody>();
    _capsuleCollider = GetComponent<engine::CapsuleCollider>();
    if (!_rigidbody) {
        if (!_capsuleCollider) _capsuleCollider = gameObject()->AddComponent<engine::CapsuleCollider>();
        _rigidbody = gameObject()->AddComponent<engine::Rigidbody>();
    }
    if (!_capsuleCollider) _capsuleCollider = gameObject()->AddComponent<engine::CapsuleCollider>();
    _rigidbody->SetMass(100);
    _rigidbody->SetFreezeRotation(true);
    _capsuleCollider->SetCenter(PlayerInitData::center());
    _capsuleCollider->SetRadius(PlayerInitData::radius);
    _capsuleCollider->SetHeight(PlayerInitData::height);
}

void RoleController::OnEnable() {
    EventUtil::AddListener(GameEventType::Prepare, EventHandler::Bind(this, &RoleController::Prepare));
    EventUtil::AddListener(GameEventType::StartGame, EventHandler::Bind(this, &RoleController::StartGame));
    EventUtil::AddListener(GameEventType::EndGame, EventHandler::Bind(this, &RoleController::EndGame));
    if (engine::Animator* a = animator.get()) a->SetInteger(AnimParam::State, static_cast<int>(animState_));
}

void RoleController::OnDisable() {
    EventUtil::RemoveListener(GameEventType::Prepare, EventHandler::Bind(this, &RoleController::Prepare));
    EventUtil::RemoveListener(GameEventType::StartGame, EventHandler::Bind(this, &RoleController::StartGame));
    EventUtil::RemoveListener(GameEventType::EndGame, EventHandler::Bind(this, &RoleController::EndGame));
}

void RoleController::Init(::Tamblewick::RolePlayType t) {
    rolePlayType_ = t;
    if (DataManager* dm = DataManager::Instance()) speed = dm->RoleInitSpeed;
    rolePlayState_ = ::Tamblewick::RolePlayState::Normal;
    if (t == ::Tamblewick::RolePlayType::People) return;
    if (scanObj_) return;  // a seeker keeps its one vision object across matches
    PrefabsManager* pm = PrefabsManager::Instance();
    engine::GameObject* pfb = pm ? pm->scanPfb.get() : nullptr;
    if (!pfb) return;
    engine::GameObject* scan = engine::Instantiate(pfb, transform());
    scan->SetActive(false);
    scan->transform()->SetLocalPosition({0, 0.1f, 0});
    scan->transform()->SetLocalRotation(engine::Quaternion::identity());
    scanObj_ = scan;
}

void RoleController::InitName(const std::string& name) { roleName_ = name; }

void RoleController::Prepare(const EventArg&) {}

void RoleController::StartGame(const EventArg&) {
    if (engine::GameObject* scan = scanObj_.get()) scan->SetActive(true);
}

void RoleController::EndGame(const EventArg&) {
    if (engine::GameObject* scan = scanObj_.get()) scan->SetActive(false);
}

void RoleController::UpdateSkin(int skinId) {
    // Skins arrive with the skin component; without one there is nothing to change.
    (void)skinId;
}

void RoleController::SetAnimState(::Tamblewick::AnimState s) {
    if (s == animState_) return;
    animState_ = s;
    if (engine::Animator* a = animator.get()) a->SetInteger(AnimParam::State, static_cast<int>(s));
    if (s != ::Tamblewick::AnimState::Walk) {
        if (engine::AudioSource* au = _moveAudio.get()) au->Stop();
        return;
    }
    _dustCoolTime = 2;
    if (engine::ParticleSystem* d = _curDust.get()) d->Play();
    if (rolePlayType_ == ::Tamblewick::RolePlayType::People)
        EventUtil::SendMessage(GameEventType::ItemEvent,
                               EventArg(ItemEventStruct(randomId, ItemEventType::Dust, transform()->position())));
}

void RoleController::ChangeLayer(int layer) {
    std::vector<engine::Transform*> stack{transform()};
    gameObject()->SetLayer(layer);
    while (!stack.empty()) {
        engine::Transform* t = stack.back();
        stack.pop_back();
        for (engine::Transform* c : t->children()) {
            engine::GameObject* go = c->gameObject();
            if (go->GetComponent<engine::ParticleSystem>() || go->name == "GuideArrow" || go->name == "Cage") continue;
            go->SetLayer(layer);
            stack.push_back(c);
        }
    }
}

bool RoleController::GetFieldOfViewWall(const engine::Vector3& origin, engine::RaycastHit& out) {
    float x = engine::Random::Range(-1.0f, 1.0f);
    float z = engine::Random::Range(-1.0f, 1.0f);
    engine::Vector3 dir = engine::Vector3(x, 0, z).normalized();
    out = engine::RaycastHit{};
    if (dir == engine::Vector3::zero()) return false;
    // Fixed buffer: a ray through a level crosses only a handful of inner walls.
    engine::RaycastHit hits[32];
    int n = engine::Physics::RaycastAll(origin, dir, kWallRayLength, 1u << Layer::InWall, hits, 32);
    float best = 0;
    bool found = false;
    for (int i = 0; i < n; ++i) {
        float d = engine::Vector3::Distance(hits[i].point, origin);
        if (best < 0.01f || d > best) {
            out = hits[i];
            best = d;
            found = true;
        }
    }
    return found;
}

engine::Vector3 RoleController::GetFieldOfViewWallBackPostion(const engine::Vector3& scanPoint) {
    engine::Pathfinder* pathfinder = engine::Pathfinder::active();
    for (int attempt = 0; attempt < 5; ++attempt) {
        engine::RaycastHit hit;
        if (!GetFieldOfViewWall(scanPoint, hit)) continue;
        if (hit.point == engine::Vector3::zero() || !hit.collider) continue;
        engine::Transform* wall = hit.transform();
        engine::Vector3 local = wall->InverseTransformPoint(hit.point);
        engine::Vector3 mirrored = wall->TransformPoint({-3 * local.x, local.y, -3 * local.z});
        if (!pathfinder) continue;
        engine::Vector3 node = pathfinder->GetNearest(mirrored, true);
        engine::Vector3 toScan = scanPoint - node;
        float dist = toScan.magnitude();
        if (dist <= 0) continue;
        engine::RaycastHit block;
        if (engine::Physics::Raycast(node, toScan / dist, block, kWallRayLength, 1u << Layer::InWall)) return node;
    }
    return engine::Vector3::zero();
}

ENGINE_COMPONENT(RoleController) {}

}  // namespace Tamblewick
