#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

class Collider;
struct Collision;
class GameObject;
class Transform;

// A behaviour attached to a GameObject. The engine calls, in this order over a component's life:
// Awake (object first active in the hierarchy), OnEnable, Start (before the first FixedUpdate/Update),
// then each frame FixedUpdate (per physics step), Update, LateUpdate; OnDisable when it or an ancestor is
// deactivated; OnDestroy. Inactive objects and disabled components get no frame calls.
class Component : public Object {
public:
    Component();
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const { return live_; }

    template <class T>
    T* GetComponent() const;

    // Runs the routine at once up to its first wait; it stops when the object is deactivated or destroyed.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(const RoutineHandle& handle);
    void StopAllCoroutines();
    // Calls fn after delay seconds of scaled time, unless this component is destroyed first.
    void Invoke(std::function<void()> fn, float delay);
    void CancelInvoke();

    // Life cycle.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Physics contacts (both objects hear them).
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}

    // Rendering: a renderer of this object became visible or invisible to a camera.
    virtual void OnBecameVisible() {}
    virtual void OnBecameInvisible() {}

    // The object's layer changed (colliders refresh their filters).
    virtual void OnLayerChanged() {}
    // The transform was parented or moved by a caller outside physics (bodies re-sync).
    virtual void OnTransformParentChanged() {}

    // Kind bits a subsystem defines and its classes set, so per-frame walks need no dynamic_cast.
    unsigned kindBits() const { return kindBits_; }

protected:
    void AddKindBits(unsigned bits) { kindBits_ |= bits; }

private:
    friend class Engine;
    friend class GameObject;
    friend class TemplateBuilder;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;  // OnEnable ran and OnDisable did not since
    bool startQueued_ = false;
    bool destroyed_ = false;
    int updateSlot_ = -1;  // index in the engine's live list
    unsigned kindBits_ = 0;
};

}  // namespace engine

#include "engine/core/GameObject.h"

namespace engine {
template <class T>
T* Component::GetComponent() const {
    return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}
}  // namespace engine
