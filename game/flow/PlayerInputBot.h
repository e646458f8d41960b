#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class PathRequester;
struct Path;
}  // namespace engine

namespace Tamblewick {

class LevelController;
class PlayerContrller;

// Plays the player's character through the input axes in runs without a person: as hider it runs to a
// hiding place away from the seekers, as seeker it walks towards the nearest free hider it can reach.
class PlayerInputBot : public engine::Component {
public:
    // Steer with a thumb on the on-screen stick (a finger's press and drag) instead of the gamepad stick.
    bool useScreenStick = false;

    void Awake() override;
    void OnDisable() override;
    void FixedUpdate() override;

private:
    void Plan(LevelController& level, PlayerContrller& player);
    void OnPath(const engine::Path& p);
    void Steer(const engine::Vector3& worldDir);

    engine::Ref<engine::PathRequester> requester_;
    std::vector<engine::Vector3> corners_;
    size_t next_ = 0;
    float replan_ = 0;  // time to the next plan [Units: s]
    bool thumbDown_ = false;
    engine::Vector2 thumbAt_;
};

}  // namespace Tamblewick
