/*
 * Poses transforms from keyed clips. Game code sets integer parameters; Advance then picks a
 * controller state from them, moves the clip time and has ApplyPose sample the tracks. Bind runs
 * first whenever the controller pointer has changed and caches, per clip and track, the target and
 * its rest pose. ApplyPose relies on those caches having the same order as the controller's clips
 * and tracks.
 */
#include "engine/render/Animator.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/Renderer.h"

namespace engine {

int Animator::StringToHash(const std::string& name) {
    // FNV-1a: stable across runs and builds.
    std::uint32_t h = 2166136261u;
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    // Hashes from 2147483648 up come out as negative ints, so a negative id is as valid as a
    // positive one.
    return static_cast<int>(h);
}

void Animator::SetInteger(int id, int value) {
    int& slot = values_[id];
    if (slot != value) dirty_ = true;
    slot = value;
}

// A parameter that was never set reads as 0, which is also how ResolveState treats it.
int Animator::GetInteger(int id) const {
    auto it = values_.find(id);
    return it == values_.end() ? 0 : it->second;
}

const std::string& Animator::currentClipName() const {
    static const std::string none;
    if (!controller || clip_ < 0 || clip_ >= static_cast<int>(controller->clips.size())) return none;
    return controller->clips[clip_].name;
}

void Animator::OnEnable() { Renderer::Get().Add(this); }
void Animator::OnDisable() { Renderer::Get().Remove(this); }

void Animator::Bind() {
    bound_ = controller.get();
    bindings_.clear();
    // -2 is neither a state index nor the -1 of "no match", so the Advance that called Bind sees a
    // state change and starts from time 0.
    state_ = -2;
    clip_ = -1;
    if (!bound_) return;
    for (const auto& clip : bound_->clips) {
        std::vector<Binding> b;
        for (const auto& track : clip.tracks) {
            Transform* t = track.path.empty() ? transform() : transform()->Find(track.path);
            Binding bind;
            bind.target = t;
            if (t) {
                bind.restPosition = t->localPosition();
                bind.restRotation = t->localRotation();
                bind.restScale = t->localScale();
            }
            // Pushed even when the path finds no transform, so that index i here stays track i in
            // ApplyPose, which skips the null target.
            b.push_back(bind);
        }
        bindings_.push_back(std::move(b));
    }
}

namespace {
// Linear between keys (rotations: slerp of the keyed Euler poses); holds the ends.
Vector3 SampleVec(const std::vector<AnimatorController::Key>& keys, float t) {
    // Needs at least one key, which ApplyPose checks, and keys in ascending time. With keys at 0
    // and 0.3, t = 0.1 gives f = 0.1 / 0.3, a third of the way to the second.
    if (t <= keys.front().time) return keys.front().value;
    for (size_t i = 1; i < keys.size(); ++i)
        if (t < keys[i].time) {
            float span = keys[i].time - keys[i - 1].time;
            float f = span > 0 ? (t - keys[i - 1].time) / span : 1.0f;
            return Vector3::LerpUnclamped(keys[i - 1].value, keys[i].value, f);
        }
    return keys.back().value;
}
Quaternion SampleRot(const std::vector<AnimatorController::Key>& keys, float t) {
    if (t <= keys.front().time) return Quaternion::Euler(keys.front().value);
    for (size_t i = 1; i < keys.size(); ++i)
        if (t < keys[i].time) {
            float span = keys[i].time - keys[i - 1].time;
            float f = span > 0 ? (t - keys[i - 1].time) / span : 1.0f;
            return Quaternion::Slerp(Quaternion::Euler(keys[i - 1].value), Quaternion::Euler(keys[i].value), f);
        }
    return Quaternion::Euler(keys.back().value);
}
}  // namespace

void Animator::ApplyPose() {
    if (!bound_ || clip_ < 0) return;
    const auto& clip = bound_->clips[clip_];
    auto& binds = bindings_[clip_];
    for (size_t i = 0; i < clip.tracks.size(); ++i) {
        Transform* t = binds[i].target.get();
        if (!t) continue;
        const auto& tr = clip.tracks[i];
        if (!tr.position.empty()) t->SetLocalPosition(SampleVec(tr.position, clipTime_));
        if (!tr.rotation.empty()) t->SetLocalRotation(SampleRot(tr.rotation, clipTime_));
        if (!tr.scale.empty()) t->SetLocalScale(SampleVec(tr.scale, clipTime_));
    }
}

void Animator::Advance(float dt) {
    if (controller.get() != bound_) Bind();
    if (!bound_) return;
    int state = bound_->ResolveState(values_);
    if (state != state_) {
        // Back to the rest pose first, so channels the new clip does not key do not keep the old clip's pose.
        for (auto& binds : bindings_)
            for (auto& b : binds)
                if (Transform* t = b.target.get()) {
                    t->SetLocalPosition(b.restPosition);
                    t->SetLocalRotation(b.restRotation);
                    t->SetLocalScale(b.restScale);
                }
        state_ = state;
        clip_ = state >= 0 ? bound_->states[state].clip : -1;
        // The frame that switches state shows the new clip at time 0; its dt is not added.
        clipTime_ = 0;
        ApplyPose();
        dirty_ = false;
        return;
    }
    dirty_ = false;
    // Written as negated comparisons so that NaN also stops here. A speed of 0 freezes the current
    // pose.
    if (clip_ < 0 || !(dt > 0) || !(speed > 0)) return;
    const auto& clip = bound_->clips[clip_];
    clipTime_ += dt * speed;
    // With length 0.6, time 0.55 plus a step of 0.1 wraps to 0.05. A clip that does not loop stays
    // at its length and keeps the end pose.
    if (clip.loop) clipTime_ = std::fmod(clipTime_, clip.length);
    else if (clipTime_ > clip.length) clipTime_ = clip.length;
    ApplyPose();
}

ENGINE_COMPONENT(Animator) { type.Field("controller", &Animator::controller).Field("speed", &Animator::speed); }

}  // namespace engine
