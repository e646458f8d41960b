#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class Component;
class Transform;

// A scene object: name, active flag, layer (0..31), a transform and components. The engine owns it;
// everyone else holds Ref<GameObject>.
class GameObject : public Object {
public:
    // Creates an active object at the scene root of the active scene.
    static GameObject* Create(const std::string& name = "GameObject");
    // Same, with a transform of a registered subclass (e.g. "RectTransform").
    static GameObject* CreateWithTransform(const std::string& name, const std::string& transformType);

    ~GameObject() override;

    Transform* transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    int layer() const { return layer_; }
    void SetLayer(int layer);
    std::string tag;

    // True for template prototypes held by the resource cache (never live, never updated).
    bool isPrototype() const { return scene_ == kPrototypeScene; }
    int sceneId() const { return scene_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        raw->template TakeHooksOf<T>();
        AttachComponent(std::move(c));
        return raw;
    }
    void AttachComponent(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !IsDestroyedComponent(c.get())) return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !IsDestroyedComponent(c.get())) out.push_back(t);
    }
    // Depth-first, self first. Inactive objects are skipped unless includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // The first live component carrying any of these kind bits (Component::kindBits); no dynamic_cast.
    Component* GetComponentByKind(unsigned bits) const;

    // Active object found by name (or "a/b" path from a root) in the live scenes; none if absent.
    static GameObject* Find(const std::string& nameOrPath);

    // Hierarchy helpers usable where Transform is not yet complete.
    int ChildCount() const;
    GameObject* Child(int index) const;
    GameObject* Parent() const;

    static constexpr int kPrototypeScene = -1;
    static constexpr int kPersistentScene = 0;

private:
    friend class Engine;
    friend class Transform;
    friend class TemplateBuilder;
    explicit GameObject(std::string objectName);
    bool IsDestroyedComponent(const Component* c) const;

    Transform* transform_ = nullptr;  // also the first entry of components_
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    int layer_ = 0;
    int scene_ = 1;
    bool destroyQueued_ = false;
    bool destroying_ = false;
    int storageIndex_ = -1;
};

}  // namespace engine

namespace engine {

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy() && !isPrototype()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (int i = 0, n = ChildCount(); i < n; ++i) {
        GameObject* go = Child(i);
        if (!includeInactive && !go->activeSelf()) continue;
        if (T* t = go->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy() && !isPrototype()) return;
    GetComponents<T>(out);
    for (int i = 0, n = ChildCount(); i < n; ++i) {
        GameObject* go = Child(i);
        if (!includeInactive && !go->activeSelf()) continue;
        go->GetComponentsInChildren<T>(out, includeInactive);
    }
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* g = this; g; g = g->Parent())
        if (T* c = g->GetComponent<T>()) return c;
    return nullptr;
}

}  // namespace engine

#include "engine/core/Transform.h"
