#include "game/flow/PlayerInputBot.h"

#include <algorithm>
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Vector2.h"
#include "engine/nav/Path.h"
#include "engine/nav/PathRequester.h"
#include "engine/nav/Pathfinder.h"
#include "engine/physics/Physics.h"
#include "game/characters/PlayerContrller.h"
#include "game/core/EventUtil.h"
#include "game/core/ItemEventStruct.h"
#include "game/match/LevelController.h"

namespace Tamblewick {

namespace {
constexpr float kHiderReplan = 2.0f;    // a hider picks its next place this often [Units: s]
constexpr float kSeekerReplan = 0.7f;   // a seeker re-aims at its prey this often [Units: s]
constexpr float kReached = 0.8f;        // a corner this close is passed [Units: wu]
constexpr float kFleeDistance = 12.0f;  // penalty of a hiding place beyond a seeker [Units: wu]
constexpr float kInSight = 15.0f;       // penalty of a hiding place a seeker can see from where it is [Units: wu]
constexpr float kFarEnough = 25.0f;     // a seeker further off than this is no further worry [Units: wu]
constexpr float kTripCost = 0.3f;       // penalty per unit of the way there
constexpr std::uint32_t kSightBlockers = (1u << Layer::Door) | (1u << Layer::InWall) | (1u << Layer::OutWall);
constexpr int kHidingTries = 5;
constexpr float kWander = 20.0f;     // a seeking bot wanders this far around the level's centre [Units: wu]
constexpr float kTraceFresh = 4.0f;  // a trace older than this is not worth following [Units: s]
// The part of the ground the play camera shows around the player: it looks along -x from behind (+x) and
// above, so the screen reaches further ahead (-x) than behind, and is narrow across (portrait).
constexpr float kScreenAhead = 24.0f, kScreenBehind = 10.0f, kScreenHalfWidth = 9.0f;  // [Units: wu]
constexpr float kThreat = 12.0f;  // a seeker this close in sight makes a hider move on [Units: wu]
constexpr float kClose = 6.0f;    // a seeker this close makes it move on, wall or not [Units: wu]

// A seeker at `from` has a clear line to `to` along one of its two sight rays (at its feet and 2 units up).
bool Seen(const engine::Vector3& from, const engine::Vector3& to) {
    for (float up : {0.1f, 2.1f}) {
        const engine::Vector3 a{from.x, from.y + up, from.z}, b{to.x, to.y + up, to.z};
        const engine::Vector3 d = b - a;
        const float len = d.magnitude();
        if (len < 0.01f || !engine::Physics::Raycast(a, d / len, len, kSightBlockers)) return true;
    }
    return false;
}

bool OnScreen(const engine::Vector3& player, const engine::Vector3& p) {
    const float dx = p.x - player.x, dz = p.z - player.z;
    return dx > -kScreenAhead && dx < kScreenBehind && dz > -kScreenHalfWidth && dz < kScreenHalfWidth;
}
}  // namespace

void PlayerInputBot::Awake() {
    engine::PathRequester* req = GetComponent<engine::PathRequester>();
    if (!req) req = gameObject()->AddComponent<engine::PathRequester>();
    requester_ = req;
}

void PlayerInputBot::OnEnable() {
    EventUtil::AddListener(GameEventType::ItemEvent, EventHandler::Bind(this, &PlayerInputBot::Trace));
}

void PlayerInputBot::OnDisable() {
    EventUtil::RemoveListener(GameEventType::ItemEvent, EventHandler::Bind(this, &PlayerInputBot::Trace));
    Steer(engine::Vector3::zero());
}

void PlayerInputBot::Trace(const EventArg& obj) {
    const ItemEventStruct* e = obj.AsItemEvent();
    if (!e || e->EventType == ItemEventType::None || e->EventType == ItemEventType::Warn) return;
    if (!OnScreen(lastPos_, e->Position)) return;
    trace_ = e->Position;
    traceAge_ = 0;
}

bool PlayerInputBot::SeenTrace(LevelController& level, const engine::Vector3& pos, engine::Vector3& at) {
    // A hider walking on the screen raises dust all the way, not only when it sets off.
    float best = 1e9f;
    for (const auto& ref : level.peopleCtlers) {
        RoleController* h = ref.get();
        if (!h || h->RolePlayState() != RolePlayState::Normal || h->CurrentAnimState() != AnimState::Walk) continue;
        const engine::Vector3 p = h->transform()->position();
        const float d = engine::Vector3::Distance(p, pos);
        if (OnScreen(pos, p) && d < best) {
            best = d;
            at = p;
        }
    }
    if (best < 1e9f) return true;
    if (traceAge_ > kTraceFresh) return false;
    at = trace_;
    return true;
}

void PlayerInputBot::Steer(const engine::Vector3& d) {
    // The character maps right to +z and up to -x.
    const engine::Vector2 stick(d.z, -d.x);
    if (useScreenStick && thumb_.Steer(stick)) return;
    engine::Input::SimulateGamepadStick(stick);
}

void PlayerInputBot::OnPath(const engine::Path& p) {
    corners_.assign(p.vectorPath.begin(), p.vectorPath.end());
    next_ = 0;
}

void PlayerInputBot::Plan(LevelController& level, PlayerContrller& player) {
    engine::PathRequester* req = requester_.get();
    if (!req || !req->isActiveAndEnabled()) return;
    const engine::Vector3 pos = player.transform()->position();
    engine::Vector3 goal;
    if (level.PlayerIsSeeker()) {
        // Free hiders are not drawn for the player: only their traces give them away. Without one, the bot
        // sweeps a place that a wall hides from where it stands, now and then a random spot.
        engine::Vector3 seen;
        if (SeenTrace(level, pos, seen)) {
            goal = seen;
            traceAge_ = 1e9f;  // followed once; a fresh trace is needed to turn again
        } else if (corners_.empty() || next_ >= corners_.size()) {
            if (engine::Random::Range(0, 3) != 0) goal = RoleController::GetFieldOfViewWallBackPostion(pos);
            if (goal == engine::Vector3::zero()) {
                const engine::Vector3 c = level.transform()->position();
                const engine::Vector3 spot{c.x + engine::Random::Range(-kWander, kWander), pos.y,
                                           c.z + engine::Random::Range(-kWander, kWander)};
                if (engine::Pathfinder* pf = engine::Pathfinder::active()) goal = pf->GetNearest(spot, true);
            }
        }
    } else {
        // The best of a few hiding places: behind a wall from every seeker, far from them, not past one on the
        // way, and not across the whole map (the run itself is seen and heard).
        float best = -1e9f;
        const int seekers = static_cast<int>(level.seekers.size());
        for (int attempt = 0; attempt < kHidingTries; ++attempt) {
            RoleController* from = seekers ? level.seekers[attempt % seekers].get() : nullptr;
            const engine::Vector3 q = from
                                          ? RoleController::GetFieldOfViewWallBackPostion(from->transform()->position())
                                          : level.GetFieldOfViewWall();
            if (q == engine::Vector3::zero()) continue;
            float score = -engine::Vector3::Distance(pos, q) * kTripCost;
            float nearest = 1e9f;
            for (const auto& s : level.seekers) {
                if (!s) continue;
                const engine::Vector3 sp = s->transform()->position();
                float v = std::min(engine::Vector3::Distance(sp, q), kFarEnough);
                const engine::Vector3 away = pos - sp, go = q - pos;
                if (engine::Vector3::Dot(engine::Vector3(away.x, 0, away.z), engine::Vector3(go.x, 0, go.z)) < 0)
                    v -= kFleeDistance;
                if (Seen(sp, q)) v -= kInSight;
                nearest = std::min(nearest, v);
            }
            score += nearest;
            if (score > best) {
                best = score;
                goal = q;
            }
        }
    }
    if (goal == engine::Vector3::zero()) return;
    req->StartPath(pos, goal, [this](const engine::Path& p) { OnPath(p); });
}

void PlayerInputBot::FixedUpdate() {
    LevelController* level = nullptr;
    PlayerContrller* player = GetComponent<PlayerContrller>();
    if (player) level = player->levelController.get();
    const LevelGameState state = level ? level->GameState() : LevelGameState::Init;
    const bool moving =
        player && (state == LevelGameState::Playing || (state == LevelGameState::Prepare && !level->PlayerIsSeeker()));
    if (!moving) {
        Steer(engine::Vector3::zero());
        return;
    }
    replan_ -= engine::Time::fixedDeltaTime();
    traceAge_ += engine::Time::fixedDeltaTime();
    const engine::Vector3 pos = player->transform()->position();
    lastPos_ = pos;
    bool threatened = false;
    if (!level->PlayerIsSeeker())
        for (const auto& s : level->seekers)
            if (s) {
                // Behind a wall a passing seeker is best let pass: setting off raises dust it may hear.
                const engine::Vector3 sp = s->transform()->position();
                const float d = engine::Vector3::Distance(sp, pos);
                if (d < kClose || (d < kThreat && Seen(sp, pos))) threatened = true;
            }
    // A hider stays in its place until a seeker comes close; a seeker keeps re-aiming.
    const bool arrived = next_ >= corners_.size();
    if (replan_ <= 0 && (level->PlayerIsSeeker() || !arrived || threatened || corners_.empty())) {
        replan_ = level->PlayerIsSeeker() ? kSeekerReplan : kHiderReplan;
        Plan(*level, *player);
    }
    while (next_ < corners_.size()) {
        const engine::Vector3 c = corners_[next_];
        if (engine::Vector3(c.x - pos.x, 0, c.z - pos.z).magnitude() > kReached) break;
        ++next_;
    }
    if (next_ >= corners_.size()) {
        Steer(engine::Vector3::zero());
        return;
    }
    const engine::Vector3 c = corners_[next_];
    Steer(engine::Vector3(c.x - pos.x, 0, c.z - pos.z).normalized());
}

ENGINE_COMPONENT(PlayerInputBot) {}

}  // namespace Tamblewick
