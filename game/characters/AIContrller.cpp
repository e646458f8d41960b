/*
 * Steers one character: Move follows a list of corners, which OnPathComplete replaces whenever a
 * path request is answered. Destinations come from ResetWay once the character has stood idle long
 * enough, or for seekers from _itemEvents, whose front entry is the trace being walked to.
 * ItemEvent filters and ranks incoming traces, FindNextEventPosition turns the front one into a
 * state, a possible wait and a path request, and Move drops it when the path is used up. Init has
 * to set the role first, since hiders and seekers take different branches throughout.
 */
#include "game/characters/AIContrller.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/PathRequester.h"
#include "engine/nav/Pathfinder.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tweens.h"
#include "game/core/DataManager.h"
#include "game/core/EventUtil.h"
#include "game/match/CameraManager.h"
#include "game/match/LevelController.h"
#include "game/match/SeekerSign.h"

namespace Tamblewick {

namespace {
constexpr float kArriveDistance = 1.0f;  // a corner closer than this is reached [Units: wu]
constexpr float kOffCourse = 3.0f;       // farther than this from the next corner re-plans [Units: wu]
constexpr float kWalkTurnLimit = 20.0f;  // turns this large are made on the spot [Units: deg]
constexpr float kTurnRate = 10.0f;       // share of the turn blended per second
constexpr float kSearchInterval = 5.0f;  // look-around period of a seeker [Units: s]
constexpr int kTrailMemory = 7;          // footprints a seeker remembers of one trail
constexpr float kWarnSignLift = 40.0f;   // warning sign above the character [Units: px]
}  // namespace

void AIContrller::Awake() {
    RoleController::Awake();
    ChangeLayer(Layer::AI);
    _itemEvents.clear();
    engine::PathRequester* req = GetComponent<engine::PathRequester>();
    if (!req) req = gameObject()->AddComponent<engine::PathRequester>();
    req->smoothIterations = 3;
    req->maxSegmentLength = 1.0f;
    req->smoothStrength = 0.25f;
    _seeker = req;
    namePoint = transform()->Find("NamePoint");
}

// The enum needs its full name because the member function RolePlayType hides it.
bool AIContrller::IsSeekerType() const {
    return RolePlayType() == ::Tamblewick::RolePlayType::Seeker || RolePlayType() == ::Tamblewick::RolePlayType::Boos;
}

void AIContrller::OnDisable() {
    RoleController::OnDisable();
    if (listening_) {
        EventUtil::RemoveListener(GameEventType::ItemEvent, EventHandler::Bind(this, &AIContrller::ItemEvent));
        listening_ = false;
    }
    ShowWarnSign(false);
}

void AIContrller::Init(::Tamblewick::RolePlayType t) {
    RoleController::Init(t);
    if (t == ::Tamblewick::RolePlayType::People && listening_) {
        EventUtil::RemoveListener(GameEventType::ItemEvent, EventHandler::Bind(this, &AIContrller::ItemEvent));
        listening_ = false;
    }
    if (t == ::Tamblewick::RolePlayType::Seeker || t == ::Tamblewick::RolePlayType::Boos) {
        // One subscription however often the sides are handed out.
        if (!listening_)
            EventUtil::AddListener(GameEventType::ItemEvent, EventHandler::Bind(this, &AIContrller::ItemEvent));
        listening_ = true;
        speed -= 0.5f;
    }
}

void AIContrller::InitName(const std::string& name) { RoleController::InitName(name); }

// Reads the role, so Init has to come first: without a seeker role the second sign is neither
// stored nor initialised. Hiders get a warning sign too, hidden from the start.
void AIContrller::SetSignRect(engine::Transform* warnRect, engine::Transform* seekerRect) {
    _warnSignRect = warnRect;
    ShowWarnSign(false);
    if (seekerRect && RoleBaseType() == ::Tamblewick::RoleBaseType::AI && IsSeekerType()) {
        seekerSignRect_ = seekerRect;
        if (SeekerSign* sign = seekerRect->gameObject()->GetComponent<SeekerSign>()) sign->Init(transform());
    }
}

void AIContrller::UpdateSkin(int skinId) {
    RoleController::UpdateSkin(skinId);
    if (RolePlayType() != ::Tamblewick::RolePlayType::Boos) return;
    if (engine::Transform* body = bodyTrans.get()) engine::DOScale(body, {2, 2, 2}, 2.0f);
    // An absolute speed: it replaces what an earlier Init left, including its cut of 0.5.
    if (DataManager* dm = DataManager::Instance()) speed = static_cast<float>(dm->BossSpeed);
}

void AIContrller::Prepare(const EventArg& obj) { RoleController::Prepare(obj); }

void AIContrller::StartGame(const EventArg& obj) {
    RoleController::StartGame(obj);
    LevelController* level = levelController.get();
    if (level && level->PlayerIsSeeker() && RolePlayType() == ::Tamblewick::RolePlayType::People &&
        RolePlayState() != ::Tamblewick::RolePlayState::Caught)
        HideInPlayerCamera(true);
    // Seekers begin with a pause, which Move counts down before it walks, so hiders get a head
    // start. A wait of 0.1 s or more that is already running is left alone.
    if (IsSeekerType() && _waitCool < 0.1f)
        if (DataManager* dm = DataManager::Instance()) _waitCool = dm->WaitTime;
}

void AIContrller::EndGame(const EventArg& obj) {
    RoleController::EndGame(obj);
    ShowWarnSign(false);
}

void AIContrller::ShowWarnSign(bool show) {
    if (engine::Transform* sign = _warnSignRect.get()) sign->gameObject()->SetActive(show);
}

void AIContrller::HideInPlayerCamera(bool hide) { ChangeLayer(hide ? Layer::Hide : Layer::AI); }

void AIContrller::SetRolePlayState(::Tamblewick::RolePlayState state) {
    LevelController* level = levelController.get();
    // Has to be compared before the base call, which is where the state changes. A hider going
    // from Caught back to Normal is hidden again from a seeking player.
    if (state == ::Tamblewick::RolePlayState::Normal && RolePlayState() == ::Tamblewick::RolePlayState::Caught &&
        level && level->PlayerIsSeeker())
        HideInPlayerCamera(true);
    RoleController::SetRolePlayState(state);
    if (!IsSeekerType()) return;
    const bool warn = state == ::Tamblewick::RolePlayState::Warning;
    ShowWarnSign(warn);
    if (warn)
        if (CameraManager* cam = CameraManager::Instance())
            cam->UIFollowTransform(transform(), _warnSignRect.get(), {0, kWarnSignLift});
}

bool AIContrller::GetCaught() {
    if (!RoleController::GetCaught()) return false;
    HideInPlayerCamera(false);  // a caught hider is shown, with its name
    return true;
}

void AIContrller::Rescued() {
    RoleController::Rescued();
    ResetWay(false);
}

void AIContrller::RequestPath(const engine::Vector3& to) {
    engine::PathRequester* req = _seeker.get();
    if (!req || !req->isActiveAndEnabled()) return;
    req->StartPath(transform()->position(), to, [this](const engine::Path& p) { OnPathComplete(p); });
}

bool AIContrller::PathSettled() const {
    const engine::PathRequester* req = _seeker.get();
    return !req || req->IsDone();
}

// The zero vector stands for no node found; the old path then stays, though helpTarget_ has
// already changed.
void AIContrller::MoveTargetPos(const engine::Vector3& target) {
    helpTarget_ = target;
    engine::Pathfinder* pf = engine::Pathfinder::active();
    const engine::Vector3 q = pf ? pf->GetNearest(target, false) : engine::Vector3::zero();
    if (q == engine::Vector3::zero()) return;
    RequestPath(q);
}

void AIContrller::OnPathComplete(const engine::Path& p) {
    _path.assign(p.vectorPath.begin(), p.vectorPath.end());
    hasPath_ = true;
    curPathPointIndex = 0;
    // Zero makes Move take corner 0 on its next step, whatever the distance.
    _nextPoint = engine::Vector3::zero();
}

void AIContrller::ResetWay(bool isWait) {
    engine::Vector3 q;
    if (IsSeekerType()) {
        // Pushes each axis at least 5 away from the level's centre: -3 becomes -8, 0 becomes 5 and
        // 12 becomes 17.
        auto offset = [](int v) { return static_cast<float>(v + (v < 0 ? -5 : 5)); };
        const int a = engine::Random::Range(-20, 20);
        const int b = engine::Random::Range(-20, 20);
        LevelController* level = levelController.get();
        const engine::Vector3 c = level ? level->transform()->position() : engine::Vector3::zero();
        const engine::Vector3 target{c.x + offset(a), transform()->position().y, c.z + offset(b)};
        engine::Pathfinder* pf = engine::Pathfinder::active();
        q = pf ? pf->GetNearest(target, true) : engine::Vector3::zero();
    } else if (LevelController* level = levelController.get()) {
        q = level->GetFieldOfViewWall();
    }
    // Without a place nothing changes, not even hideTime, so an idle character tries again on its
    // next step.
    if (q == engine::Vector3::zero()) return;
    // The path is asked for at once all the same. Move adds to hideTime only while the character
    // stands, so this sets how long it stays after arriving.
    if (isWait) {
        hideTime = 0;
        resetHideTime = IsSeekerType() ? engine::Random::Range(0.0f, 2.0f) : 2.0f;
    }
    RequestPath(q);
}

// Ranks traces against the front of _itemEvents: a footprint pushes out anything else, a Warn
// replaces all but a trail, and other types count only when nothing is remembered. Traces heard
// outside play or out of range are dropped first.
void AIContrller::ItemEvent(const EventArg& obj) {
    const ItemEventStruct* ev = obj.AsItemEvent();
    LevelController* level = levelController.get();
    if (!ev || !level || level->GameState() != LevelGameState::Playing) return;
    const ItemEventStruct& e = *ev;
    if (e.EventType == ItemEventType::None) return;
    DataManager* dm = DataManager::Instance();
    if (!dm) return;
    const float range = e.EventType == ItemEventType::FootPrint ? dm->FootPrintDis : dm->AISeekerSenseDis;
    if (engine::Vector3::Distance(e.Position, transform()->position()) > range) return;

    const size_t n = _itemEvents.size();
    if (e.EventType == ItemEventType::FootPrint) {
        if (n == 0) {
            _itemEvents.push_back(e);
            FindNextEventPosition(true);
            return;
        }
        const ItemEventStruct& f = _itemEvents.front();
        if (f.EventType == ItemEventType::FootPrint) {
            // One trail at a time: prints with another Id are ignored. A print of the same trail
            // is only stored, as the walk to the front one goes on.
            if (f.Id != e.Id) return;
            // Makes room for one more: with 7 stored, 7 - 6 = 1 is erased and the push brings the
            // count back to 7.
            if (n >= static_cast<size_t>(kTrailMemory))
                _itemEvents.erase(_itemEvents.begin(), _itemEvents.begin() + static_cast<long>(n - (kTrailMemory - 1)));
            _itemEvents.push_back(e);
            return;
        }
        _itemEvents.clear();
        _itemEvents.push_back(e);
        FindNextEventPosition(false);
        return;
    }
    if (e.EventType == ItemEventType::Warn) {
        if (n > 0 && _itemEvents.front().EventType == ItemEventType::FootPrint) return;
        _itemEvents.clear();
        _itemEvents.push_back(e);
        FindNextEventPosition(true);
        return;
    }
    if (n > 0) return;
    _itemEvents.push_back(e);
    FindNextEventPosition(false);
}

void AIContrller::FindNextEventPosition(bool isWarn) {
    if (_itemEvents.empty()) {
        SetRolePlayState(::Tamblewick::RolePlayState::Normal);
        return;
    }
    // The wait only holds back the walking, as the path is requested below at once. The front
    // entry stays stored while it is being walked to.
    if (isWarn) {
        if (DataManager* dm = DataManager::Instance()) _waitCool = dm->WaitTime;
        SetRolePlayState(::Tamblewick::RolePlayState::Warning);
    } else {
        SetRolePlayState(::Tamblewick::RolePlayState::Search);
    }
    MoveTargetPos(_itemEvents.front().Position);
}

void AIContrller::SearchAround() {
    LevelController* level = levelController.get();
    DataManager* dm = DataManager::Instance();
    if (!level || !dm) return;
    engine::Transform* seen = level->GetTargetRoundPeopleByDis(transform()->position(), dm->ObserveSenseDis);
    if (!seen) return;
    // Goes through ItemEvent like a heard trace, so AISeekerSenseDis and the ranking apply too: a
    // seeker on a footprint trail ignores the sighting.
    ItemEvent(EventArg(ItemEventStruct(randomId, ItemEventType::Warn, seen->position())));
}

void AIContrller::Move() {
    RoleController::Move();
    const float dt = engine::Time::fixedDeltaTime();
    engine::Vector3 velocity;
    velocity_ = velocity;
    // Waiting leaves the path, the corner index and the search timer untouched, so the walk
    // resumes where it stopped.
    if (_waitCool > 0) {
        _waitCool -= dt;
        SetAnimState(::Tamblewick::AnimState::Idle);
        return;
    }
    const bool seeker = IsSeekerType();
    if (seeker) {
        if (RolePlayState() == ::Tamblewick::RolePlayState::Warning && _warnSignRect)
            if (CameraManager* cam = CameraManager::Instance())
                cam->UIFollowTransform(transform(), _warnSignRect.get(), {10, kWarnSignLift});
        // Starts at 0, so the first step outside a wait makes it negative and the second looks
        // around; after that it takes about 5 s each time.
        if (_searchTime >= 0) {
            _searchTime -= dt;
        } else {
            _searchTime = kSearchInterval;
            SearchAround();
        }
    }
    engine::Transform* self = transform();
    const int corners = static_cast<int>(_path.size());
    // The index runs one ahead of the corner being walked to. With 3 corners it is 3 on the way to
    // the last one, which still passes this test, and becomes 4 on reaching it, which ends the
    // walk.
    if (hasPath_ && curPathPointIndex != -1 && curPathPointIndex <= corners) {
        const engine::Vector3 pos = self->position();
        if (_nextPoint == engine::Vector3::zero() || engine::Vector3::Distance(_nextPoint, pos) < kArriveDistance) {
            if (curPathPointIndex < corners) _nextPoint = _path[static_cast<size_t>(curPathPointIndex)];
            ++curPathPointIndex;
        } else if (engine::Vector3::Distance(_nextPoint, pos) > kOffCourse && PathSettled()) {
            // Once per answer: asking again every step while pushed would restart the search each time.
            if (seeker) FindNextEventPosition(false);
            else ResetWay(true);
        }
        // Height is left out, so slopes do not tilt the character. The zero test below keeps
        // LookRotation from getting a vector without direction.
        const engine::Vector3 d{_nextPoint.x - pos.x, 0, _nextPoint.z - pos.z};
        float turn = 0;
        if (d != engine::Vector3::zero()) {
            const engine::Quaternion current = self->rotation();
            const engine::Quaternion target = engine::Quaternion::LookRotation(d);
            turn = engine::Quaternion::Angle(current, target);
            self->SetRotation(engine::Quaternion::Lerp(current, target, dt * kTurnRate));
        }
        // The angle was measured before this step's blend, which at 0.02 s covers a fifth of the
        // turn. A character facing the wrong way therefore turns in place until a step begins
        // under 20 degrees.
        if (turn < kWalkTurnLimit) velocity = self->forward() * speed;
        SetAnimState(::Tamblewick::AnimState::Walk);
    } else if (!seeker || (RolePlayState() != ::Tamblewick::RolePlayState::Search &&
                           RolePlayState() != ::Tamblewick::RolePlayState::Warning)) {
        SetAnimState(::Tamblewick::AnimState::Idle);
        hideTime += dt;
        if (hideTime > resetHideTime) ResetWay(true);
    } else {
        // The path to the front trace is used up, so that trace goes and the next is asked for.
        // With none left the state becomes Normal and the idle branch takes over.
        if (!_itemEvents.empty()) _itemEvents.erase(_itemEvents.begin());
        FindNextEventPosition(false);
    }
    velocity_ = velocity;
    if (engine::Rigidbody* body = _rigidbody.get()) {
        body->MovePosition(body->position() + velocity * dt);
        moveDirection = velocity;
    }
}

ENGINE_COMPONENT(AIContrller) { type.Base<RoleController>(); }

}  // namespace Tamblewick
