#pragma once
#include <functional>
#include <memory>
#include <type_traits>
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

    // The frame hooks (FixedUpdate, Update, LateUpdate) that T or a class between it and Component declares;
    // the engine skips the others instead of calling hundreds of empty functions a frame. Known where a
    // component is made from its type (AddComponent, templates); until then every hook is called.
    static constexpr unsigned char kHookFixedUpdate = 1, kHookUpdate = 2, kHookLateUpdate = 4, kAllHooks = 7;
    template <class T>
    void TakeHooksOf();
    bool hasHook(unsigned char hook) const { return (hooks_ & hook) != 0; }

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
    unsigned char hooks_ = kAllHooks;
};

namespace hooks {
// Whether T's hook is Component's own empty one, asked from outside the classes: a hook T declares private
// or protected cannot be named here and counts as declared (called, as always).
using Hook = void (Component::*)();
template <class T>
auto InheritsFixedUpdate(int) -> std::is_same<decltype(&T::FixedUpdate), Hook>;
template <class T>
std::false_type InheritsFixedUpdate(...);
template <class T>
auto InheritsUpdate(int) -> std::is_same<decltype(&T::Update), Hook>;
template <class T>
std::false_type InheritsUpdate(...);
template <class T>
auto InheritsLateUpdate(int) -> std::is_same<decltype(&T::LateUpdate), Hook>;
template <class T>
std::false_type InheritsLateUpdate(...);
}  // namespace hooks

template <class T>
void Component::TakeHooksOf() {
    hooks_ = static_cast<unsigned char>((decltype(hooks::InheritsFixedUpdate<T>(0))::value ? 0 : kHookFixedUpdate) |
                                        (decltype(hooks::InheritsUpdate<T>(0))::value ? 0 : kHookUpdate) |
                                        (decltype(hooks::InheritsLateUpdate<T>(0))::value ? 0 : kHookLateUpdate));
}

}  // namespace engine

#include "engine/core/GameObject.h"

namespace engine {
template <class T>
T* Component::GetComponent() const {
    return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}
}  // namespace engine
