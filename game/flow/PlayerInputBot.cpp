#include "game/flow/PlayerInputBot.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Vector2.h"
#include "engine/nav/Path.h"
#include "engine/nav/PathRequester.h"
#include "engine/nav/Pathfinder.h"
#include "game/characters/PlayerContrller.h"
#include "game/match/LevelController.h"

namespace Tamblewick {

namespace {
constexpr float kHiderReplan = 4.0f;    // a hider picks its next place this often [Units: s]
constexpr float kSeekerReplan = 0.7f;   // a seeker re-aims at its prey this often [Units: s]
constexpr float kReached = 0.8f;        // a corner this close is passed [Units: wu]
constexpr float kFleeDistance = 8.0f;   // a hiding place at least this far from the seekers [Units: wu]
}  // namespace

void PlayerInputBot::Awake() {
    engine::PathRequester* req = GetComponent<engine::PathRequester>();
    if (!req) req = gameObject()->AddComponent<engine::PathRequester>();
    requester_ = req;
}

void PlayerInputBot::OnDisable() { Steer(engine::Vector3::zero()); }

void PlayerInputBot::Steer(const engine::Vector3& d) {
    // The character maps right to +z and up to -x.
    engine::Input::SimulateGamepadStick(engine::Vector2(d.z, -d.x));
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
        float best = 0;
        for (const auto& ref : level.peopleCtlers) {
            RoleController* h = ref.get();
            if (!h || h->RolePlayState() == RolePlayState::Caught) continue;
            const float d = engine::Vector3::Distance(h->transform()->position(), pos);
            if (goal == engine::Vector3::zero() || d < best) {
                best = d;
                goal = h->transform()->position();
            }
        }
    } else {
        // A few hiding places; the first far enough from every seeker wins.
        for (int attempt = 0; attempt < 3; ++attempt) {
            const engine::Vector3 q = level.GetFieldOfViewWall();
            if (q == engine::Vector3::zero()) continue;
            bool far = true;
            for (const auto& s : level.seekers)
                if (s && engine::Vector3::Distance(s->transform()->position(), q) < kFleeDistance) far = false;
            goal = q;
            if (far) break;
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
    const bool moving = player && (state == LevelGameState::Playing ||
                                   (state == LevelGameState::Prepare && !level->PlayerIsSeeker()));
    if (!moving) {
        Steer(engine::Vector3::zero());
        return;
    }
    replan_ -= engine::Time::fixedDeltaTime();
    if (replan_ <= 0) {
        replan_ = level->PlayerIsSeeker() ? kSeekerReplan : kHiderReplan;
        Plan(*level, *player);
    }
    const engine::Vector3 pos = player->transform()->position();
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
