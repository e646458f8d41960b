#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class AnimatorController;
class Transform;

// Plays the clip of the controller state chosen by integer parameters on child transforms, every frame
// (after LateUpdate-time game logic, in the renderer's pass). Switching state restarts the clip; channels a
// clip does not key keep the rest pose taken when the Animator first ran.
class Animator : public Component {
public:
    // --- editor fields
    std::shared_ptr<AnimatorController> controller;
    float speed = 1.0f;  // playback rate [Limit: >= 0]

    // Stable identifier of a parameter name (same name, same value, in every run).
    static int StringToHash(const std::string& name);

    void SetInteger(int id, int value);
    void SetInteger(const std::string& name, int value) { SetInteger(StringToHash(name), value); }
    int GetInteger(int id) const;
    int GetInteger(const std::string& name) const { return GetInteger(StringToHash(name)); }

    // Name of the clip playing ("" for none) and its time in seconds.
    const std::string& currentClipName() const;
    float clipTime() const { return clipTime_; }

    void OnEnable() override;
    void OnDisable() override;
    // Advances playback by dt seconds and writes the pose (the renderer calls it once per frame).
    void Advance(float dt);

    int registrySlot = -1;

private:
    struct Binding {
        Ref<Transform> target;
        Vector3 restPosition, restScale;
        Quaternion restRotation;
    };
    void Bind();
    void ApplyPose();
    std::map<int, int> values_;
    const AnimatorController* bound_ = nullptr;
    std::vector<std::vector<Binding>> bindings_;  // per clip, per track
    int state_ = -2;
    int clip_ = -1;
    float clipTime_ = 0;
    bool dirty_ = true;
};

}  // namespace engine
