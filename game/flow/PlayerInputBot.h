#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "game/core/EventArg.h"
#include "game/flow/StickThumb.h"

namespace engine {
class PathRequester;
struct Path;
}  // namespace engine

namespace Tamblewick {

class LevelController;
class PlayerContrller;

// Plays the player's character through the input axes in runs without a person, knowing only what a person
// would: as hider it runs to a hiding place away from the seekers (whom the screen and the seeker indicators
// show) and moves on when one comes near; as seeker it goes after the traces the screen shows (dust of a
// hider that walks, wet footprints, a door pushed, gold taken, a rescue), else sweeps places behind walls.
class PlayerInputBot : public engine::Component {
public:
    // Steer with a thumb on the on-screen stick (a finger's press and drag) instead of the gamepad stick.
    bool useScreenStick = false;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

private:
    void Plan(LevelController& level, PlayerContrller& player);
    void OnPath(const engine::Path& p);
    void Steer(const engine::Vector3& worldDir);
    void Trace(const EventArg& obj);
    // The latest trace of a hider on the screen that is fresh enough to follow; false when none.
    bool SeenTrace(LevelController& level, const engine::Vector3& pos, engine::Vector3& at);

    engine::Ref<engine::PathRequester> requester_;
    std::vector<engine::Vector3> corners_;
    size_t next_ = 0;
    float replan_ = 0;         // time to the next plan [Units: s]
    StickThumb thumb_{9};      // pointer id of the on-screen stick's thumb
    engine::Vector3 trace_;    // where the latest trace on the screen was seen
    float traceAge_ = 1e9f;    // [Units: s] since it was seen
    engine::Vector3 lastPos_;  // the player's position at the last step, for the screen's frame
};

}  // namespace Tamblewick
