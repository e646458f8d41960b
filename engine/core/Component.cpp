/*
 * Passes a component's requests on to the current engine, which runs its routines and delayed
 * calls with the component as their owner.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

Component::Component() = default;
Component::~Component() = default;

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // Without an object, as while a template is being built, or once destroyed, only the flag
    // changes.
    if (gameObject_ && !destroyed_) Engine::Get().ComponentEnabledChanged(this);
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    return Engine::Get().StartRoutine(this, std::move(routine));
}

void Component::StopCoroutine(const RoutineHandle& handle) {
    // Only marks the shared routine state; an empty handle is ignored.
    if (handle) handle->stopped = true;
}

void Component::StopAllCoroutines() { Engine::Get().StopRoutines(this); }

void Component::Invoke(std::function<void()> fn, float delay) { Engine::Get().Invoke(this, std::move(fn), delay); }

void Component::CancelInvoke() { Engine::Get().CancelInvokes(this); }

}  // namespace engine
