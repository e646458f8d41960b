/*
 * Holds what hiders and seekers have in common: the physics body, the match phase reactions,
 * capture and rescue, water, footstep effects and the search for a hiding place behind a wall.
 * Awake collects the parts, Init then assigns the side and gives a seeker its vision object, and
 * the match events switch that object on and off. Each physics step asks whether the phase lets
 * the character act, then either moves it or lets a caught one call for help. The play state
 * decides between the two, and the animation state drives sound and dust, so both are changed
 * through their setters during play.
 */
#include "game/characters/RoleController.h"

#include <cmath>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/Pathfinder.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/characters/FootPrint.h"
#include "game/core/AnimParam.h"
#include "game/core/AudioManager.h"
#include "game/core/DataManager.h"
#include "game/core/EventUtil.h"
#include "game/core/PrefabsManager.h"
#include "game/match/ItemObj.h"
#include "game/match/LevelController.h"
#include "game/vision/FieldOfView.h"

namespace Tamblewick {

namespace {
constexpr float kWallRayLength = 999.0f;  // [Units: wu]
constexpr float kDustReplay = 2.0f;       // dust puff interval while walking [Units: s]
constexpr float kHelpInterval = 1.0f;     // a caught hider calls for help this often [Units: s]
constexpr float kSwimScanLift = 0.5f;     // a swimmer's eyes sit higher above the water [Units: wu]

// Walking through walls ends with every match phase change that stops play.
void RestoreWallCollisions() {
    engine::Physics::IgnoreLayerCollision(Layer::Player, Layer::InWall, false);
    engine::Physics::IgnoreLayerCollision(Layer::Player, Layer::Door, false);
}
}  // namespace

const engine::Vector3& RoleController::PlayerInitData::center() {
    // Built on the first call and shared by all characters.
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
    // Yields null when the child or its particle system is missing; the code that plays or stops
    // these effects checks for that.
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

// Ensures that both parts exist, whichever of them the prefab already has, and then gives them the
// same values in every case.
void RoleController::InitRigidbody() {
    _rigidbody = GetComponent<engine::Rigidbody>();
    _capsuleCollider = GetComponent<engine::CapsuleCollider>();
    if (!_rigidbody) {
        if (!_capsuleCollider) _capsuleCollider = gameObject()->AddComponent<engine::CapsuleCollider>();
        _rigidbody = gameObject()->AddComponent<engine::Rigidbody>();
    }
    if (!_capsuleCollider) _capsuleCollider = gameObject()->AddComponent<engine::CapsuleCollider>();
    _rigidbody->SetMass(100);
    // Collisions must not tip the character over; its facing is set through the transform.
    _rigidbody->SetFreezeRotation(true);
    _capsuleCollider->SetCenter(PlayerInitData::center());
    _capsuleCollider->SetRadius(PlayerInitData::radius);
    _capsuleCollider->SetHeight(PlayerInitData::height);
}

void RoleController::OnEnable() {
    EventUtil::AddListener(GameEventType::Prepare, EventHandler::Bind(this, &RoleController::Prepare));
    EventUtil::AddListener(GameEventType::StartGame, EventHandler::Bind(this, &RoleController::StartGame));
    EventUtil::AddListener(GameEventType::EndGame, EventHandler::Bind(this, &RoleController::EndGame));
    // SetAnimState ignores a repeated state, so the current one is written to the animator
    // directly when the character is enabled.
    if (engine::Animator* a = animator.get()) a->SetInteger(AnimParam::State, static_cast<int>(animState_));
}

void RoleController::OnDisable() {
    EventUtil::RemoveListener(GameEventType::Prepare, EventHandler::Bind(this, &RoleController::Prepare));
    EventUtil::RemoveListener(GameEventType::StartGame, EventHandler::Bind(this, &RoleController::StartGame));
    EventUtil::RemoveListener(GameEventType::EndGame, EventHandler::Bind(this, &RoleController::EndGame));
}

// Assigns the side and resets speed and play state for a match. Hiders are done after that;
// seekers also need a vision object bound to them.
void RoleController::Init(::Tamblewick::RolePlayType t) {
    rolePlayType_ = t;
    if (DataManager* dm = DataManager::Instance()) speed = dm->RoleInitSpeed;
    // Set without SetRolePlayState, so the body's mass is left alone here; StartGame applies the
    // mass of a free character.
    rolePlayState_ = ::Tamblewick::RolePlayState::Normal;
    if (t == ::Tamblewick::RolePlayType::People) return;
    if (scanObj_) {  // a seeker keeps its one vision object across matches
        if (FieldOfView* fov = scanObj_->GetComponent<FieldOfView>()) fov->Init(this);
        return;
    }
    PrefabsManager* pm = PrefabsManager::Instance();
    engine::GameObject* pfb = pm ? pm->scanPfb.get() : nullptr;
    if (!pfb) return;
    engine::GameObject* scan = engine::Instantiate(pfb, transform());
    // Stays hidden until StartGame switches it on, so no cone shows during the count-down.
    scan->SetActive(false);
    scan->transform()->SetLocalPosition({0, 0.1f, 0});
    scan->transform()->SetLocalRotation(engine::Quaternion::identity());
    scanObj_ = scan;
    if (FieldOfView* fov = scan->GetComponent<FieldOfView>()) fov->Init(this);
    TintCone(scan);
}

void RoleController::TintCone(engine::GameObject* scan) {
    // The cone in the seeker's own colour, see-through.
    engine::MeshRenderer* cone = scan->GetComponent<engine::MeshRenderer>();
    engine::SkinnedMeshRenderer* skin = skinnedMesh.get();
    if (!cone || !cone->material() || !skin || !skin->material()) return;
    // A copy is tinted, since the prefab's material can be shared with other seekers' cones. Red,
    // green and blue come from the skin, alpha from the cone, so a skin of alpha 1 on a cone of
    // alpha 0.3 still gives 0.3.
    auto tinted = std::make_shared<engine::Material>(*cone->material());
    const engine::Color c = skin->material()->color;
    tinted->color = engine::Color(c.r, c.g, c.b, cone->material()->color.a);
    cone->SetMaterial(tinted);
}

void RoleController::InitName(const std::string& name) { roleName_ = name; }

void RoleController::Prepare(const EventArg&) { RestoreWallCollisions(); }

void RoleController::StartGame(const EventArg&) {
    // A caught character stays in its cage through a new start.
    if (rolePlayState_ != ::Tamblewick::RolePlayState::Caught) SetRolePlayState(::Tamblewick::RolePlayState::Normal);
    if (engine::GameObject* scan = scanObj_.get()) scan->SetActive(true);
}

void RoleController::EndGame(const EventArg&) {
    RestoreWallCollisions();
    if (engine::GameObject* scan = scanObj_.get()) scan->SetActive(false);
}

// Moves or holds the character, then runs the timers. The timers stand outside the activity check,
// so cool-downs keep running in every match phase.
void RoleController::FixedUpdate() {
    const float dt = engine::Time::fixedDeltaTime();
    if (IsActivity()) {
        if (rolePlayState_ == ::Tamblewick::RolePlayState::Caught) {
            SetAnimState(::Tamblewick::AnimState::Dispirited);
            CallHelp();
        } else {
            Move();
        }
    }
    if (caughtCoolTime > 0) caughtCoolTime -= dt;
    if (rescuedCoolTime_ > 0) rescuedCoolTime_ -= dt;
    if (animState_ == ::Tamblewick::AnimState::Walk) {
        // SetAnimState plays the first puff and sets this timer to the full interval, so the next
        // ones follow at about 2, 4 and 6 seconds of unbroken walking.
        if (_dustCoolTime > 0) _dustCoolTime -= dt;
        if (_dustCoolTime <= 0) {
            _dustCoolTime = kDustReplay;
            PlayDustEf();
        }
    }
}

// Tells whether the character may act in this phase, and as a side effect sets the pose of one
// that may not. Without a level the phase counts as Init, which means standing idle.
bool RoleController::IsActivity() {
    LevelController* level = levelController.get();
    const LevelGameState state = level ? level->GameState() : LevelGameState::Init;
    if (state == LevelGameState::Playing) return true;
    if (state == LevelGameState::Prepare) {
        if (rolePlayType_ == ::Tamblewick::RolePlayType::People) return true;
        SetAnimState(::Tamblewick::AnimState::Facepalm);  // seekers cover their eyes during the count-down
        return false;
    }
    // PlayerGameAinm sets the winning or losing pose once. This check runs every physics step, so
    // without the exception the next step would replace that pose with Idle.
    const bool endPose =
        animState_ == ::Tamblewick::AnimState::Dispirited || animState_ == ::Tamblewick::AnimState::Dance;
    if (!(state == LevelGameState::End && endPose)) SetAnimState(::Tamblewick::AnimState::Idle);
    return false;
}

// The base only clears the last movement; PlayerContrller calls this first and then adds its own
// steering.
void RoleController::Move() { moveDirection = engine::Vector3::zero(); }

void RoleController::PlayDustEf() {
    if (engine::ParticleSystem* d = _curDust.get()) d->Play();
}

// Adds up physics steps and reports the position each time the sum passes the interval. Nothing is
// reported when the player is a seeker, nor during the delay that starts with the capture.
void RoleController::CallHelp() {
    LevelController* level = levelController.get();
    if (!level || level->PlayerIsSeeker() || rescuedCoolTime_ > 0) return;
    helpTime += engine::Time::fixedDeltaTime();
    if (helpTime > kHelpInterval) {
        helpTime = 0;
        level->RoleCallHelp(transform()->position());
    }
}

// Returns true only when this call made the capture. Outside play, while already caught or during
// the protection after a rescue it returns false and changes nothing, so seekers may call it
// repeatedly.
bool RoleController::GetCaught() {
    LevelController* level = levelController.get();
    if (!level || level->GameState() != LevelGameState::Playing) return false;
    if (rolePlayState_ == ::Tamblewick::RolePlayState::Caught || caughtCoolTime > 0) return false;
    DataManager* dm = DataManager::Instance();
    // The two timers are set crosswise: this one starts at the capture and delays the calls for
    // help, while caughtCoolTime starts at the rescue and delays the next capture.
    rescuedCoolTime_ = dm ? dm->RescuedCoolTime : 0;
    // The state changes before the event goes out, so listeners already find the character caught.
    SetRolePlayState(::Tamblewick::RolePlayState::Caught);
    if (engine::ParticleSystem* smoke = smokeParticle.get()) smoke->Play();
    // The cage becomes a child of the character and is told whom it holds. A missing cage effect
    // does not undo the capture.
    if (PrefabsManager* pm = PrefabsManager::Instance())
        if (engine::GameObject* cage = pm->CreateEffect(EffectType::Cage, transform()->position(), -1, transform()))
            if (ItemObj* item = cage->GetComponent<ItemObj>()) item->SetLockPeople(this);
    EventUtil::SendMessage(GameEventType::CaughtEvent, EventArg(transform()));
    // Printing stops at once; emitters already fading keep their time.
    for (FootPrint* print : gameObject()->GetComponentsInChildren<FootPrint>())
        if (print->IsPrinting()) print->SetRelease(0);
    return true;
}

// Frees a caught character and does nothing for a free one, so a second rescuer reaching the same
// cage causes no second event.
void RoleController::Rescued() {
    if (rolePlayState_ != ::Tamblewick::RolePlayState::Caught) return;
    DataManager* dm = DataManager::Instance();
    caughtCoolTime = dm ? dm->CaughtCoolTime : 0;
    SetRolePlayState(::Tamblewick::RolePlayState::Normal);
    EventUtil::SendMessage(GameEventType::ItemEvent,
                           EventArg(ItemEventStruct(randomId, ItemEventType::Save, transform()->position())));
}

// Sets state and mass together; the value for a free character matches the one InitRigidbody
// starts with.
void RoleController::SetRolePlayState(::Tamblewick::RolePlayState state) {
    rolePlayState_ = state;
    // A caught character is light, so free characters push past its cage.
    if (engine::Rigidbody* body = _rigidbody.get())
        body->SetMass(state == ::Tamblewick::RolePlayState::Caught ? 5.0f : 100.0f);
}

void RoleController::PlayerGameAinm(bool isWin) {
    SetAnimState(isWin ? ::Tamblewick::AnimState::Dance : ::Tamblewick::AnimState::Dispirited);
}

void RoleController::EnterWaterPool(bool isEnter) {
    if (rolePlayState_ == ::Tamblewick::RolePlayState::Caught) return;
    engine::AudioSource* audio = _moveAudio.get();
    // Read before the clip is swapped, so the new clip starts only if the old one was sounding.
    const bool wasPlaying = audio && audio->isPlaying();
    AudioManager* am = AudioManager::Instance();
    if (engine::Animator* a = animator.get()) a->SetInteger(AnimParam::SwimState, isEnter ? 1 : 0);
    // The effect being left is picked here, while _curDust moves on to the one that PlayDustEf
    // starts further down.
    engine::ParticleSystem* stop = isEnter ? dustParticle.get() : waterDustParticle.get();
    _curDust = isEnter ? waterDustParticle : dustParticle;
    if (stop) stop->Stop();
    if (audio && am) audio->SetClip(isEnter ? am->SwimClip : am->WalkClip);
    if (engine::GameObject* scan = scanObj_.get())
        scan->transform()->SetPosition(scan->transform()->position() +
                                       engine::Vector3(0, isEnter ? kSwimScanLift : -kSwimScanLift, 0));
    // Only a seeker's body is lowered, by one unit on entering, and raised again by the same
    // amount on leaving.
    const float bodyOffset = isEnter ? -1.0f : 1.0f;
    if (rolePlayType_ == ::Tamblewick::RolePlayType::Boos)
        if (engine::Transform* body = bodyTrans.get())
            body->SetLocalPosition(body->localPosition() + engine::Vector3(0, bodyOffset, 0));
    inWater_ = isEnter;
    PlayDustEf();
    if (wasPlaying && AudioManager::AllowPlay && audio) audio->Play();
}

void RoleController::UpdateSkin(int skinId) {
    // Skins arrive with the skin component; without one there is nothing to change.
    (void)skinId;
}

// Acts only on a change, which lets the movement code call it every physics step without
// restarting sound or dust. Leaving Walk silences the footsteps; entering it starts dust and, for
// the player's own character, sound.
void RoleController::SetAnimState(::Tamblewick::AnimState s) {
    if (s == animState_) return;
    animState_ = s;
    if (engine::Animator* a = animator.get()) a->SetInteger(AnimParam::State, static_cast<int>(s));
    if (s != ::Tamblewick::AnimState::Walk) {
        if (engine::AudioSource* au = _moveAudio.get()) au->Stop();
        return;
    }
    // A full interval is set because the puff for this moment is played right below; otherwise
    // FixedUpdate could add another at once.
    _dustCoolTime = kDustReplay;
    PlayDustEf();
    // Only hiders announce their dust, so a seeker's own steps leave no such event.
    if (rolePlayType_ == ::Tamblewick::RolePlayType::People)
        EventUtil::SendMessage(GameEventType::ItemEvent,
                               EventArg(ItemEventStruct(randomId, ItemEventType::Dust, transform()->position())));
    if (roleBaseType == ::Tamblewick::RoleBaseType::Player && AudioManager::AllowPlay)
        if (engine::AudioSource* au = _moveAudio.get()) au->Play();
}

// Walks the hierarchy with an explicit stack. A skipped child is never pushed, so everything below
// a particle system, guide arrow or cage keeps its layer too.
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

// Looks in one random horizontal direction and gives the farthest inner wall hit. When it returns
// false, out holds an empty hit.
bool RoleController::GetFieldOfViewWall(const engine::Vector3& origin, engine::RaycastHit& out) {
    float x = engine::Random::Range(-1.0f, 1.0f);
    float z = engine::Random::Range(-1.0f, 1.0f);
    engine::Vector3 dir = engine::Vector3(x, 0, z).normalized();
    out = engine::RaycastHit{};
    // Two zero random values give no direction to cast along; the caller simply tries again.
    if (dir == engine::Vector3::zero()) return false;
    // Fixed buffer: a ray through a level crosses only a handful of inner walls.
    engine::RaycastHit hits[32];
    int n = engine::Physics::RaycastAll(origin, dir, kWallRayLength, 1u << Layer::InWall, hits, 32);
    float best = 0;
    bool found = false;
    for (int i = 0; i < n; ++i) {
        float d = engine::Vector3::Distance(hits[i].point, origin);
        // The first part accepts a hit while nothing useful is stored, even one at distance 0.
        // After that only a farther one wins: distances 4, 9 and 6 end with 9, whatever order the
        // hits come in.
        if (best < 0.01f || d > best) {
            out = hits[i];
            best = d;
            found = true;
        }
    }
    return found;
}

// Finds a path node that an inner wall hides from scanPoint, with up to five random directions.
// The zero vector means that none was found, so callers must test for it before using the result
// as a destination.
engine::Vector3 RoleController::GetFieldOfViewWallBackPostion(const engine::Vector3& scanPoint) {
    engine::Pathfinder* pathfinder = engine::Pathfinder::active();
    for (int attempt = 0; attempt < 5; ++attempt) {
        engine::RaycastHit hit;
        if (!GetFieldOfViewWall(scanPoint, hit)) continue;
        if (hit.point == engine::Vector3::zero() || !hit.collider) continue;
        engine::Transform* wall = hit.transform();
        engine::Vector3 local = wall->InverseTransformPoint(hit.point);
        // Mirrors the hit through the wall's centre and beyond it, in the wall's own space, so
        // rotation and scale are respected. On a wall with faces at local x 0.5 and -0.5, a hit at
        // 0.5 maps to -1.5, one full thickness behind the far face. The height is kept.
        engine::Vector3 mirrored = wall->TransformPoint({-3 * local.x, local.y, -3 * local.z});
        if (!pathfinder) continue;
        // The mirrored point may lie inside another obstacle or off the map, so the nearest node
        // of the path graph takes its place. That can shift it back into view, hence the ray test
        // below.
        engine::Vector3 node = pathfinder->GetNearest(mirrored, true);
        engine::Vector3 toScan = scanPoint - node;
        float dist = toScan.magnitude();
        // A node exactly on the scan point hides nothing, and the division below needs a length
        // above zero.
        if (dist <= 0) continue;
        // Only a wall between the node and the scan point hides it; one beyond the scan point does not.
        engine::RaycastHit block;
        if (engine::Physics::Raycast(node, toScan / dist, block, std::fmin(dist, kWallRayLength), 1u << Layer::InWall))
            return node;
    }
    return engine::Vector3::zero();
}

// Registers no fields; PlayerContrller names this type as its base when it registers itself.
ENGINE_COMPONENT(RoleController) {}

}  // namespace Tamblewick
