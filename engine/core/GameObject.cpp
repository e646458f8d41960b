/*
 * Handles creation of scene objects through the engine, activation, layer changes, component
 * attachment and lookup by path. Active state is not stored as such but computed by walking up the
 * parents, and the engine is told only when that computed result flips. Prototypes keep their
 * flags and components but are left out of the activation and attachment calls to the engine.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {

GameObject::GameObject(std::string objectName) { name = std::move(objectName); }
GameObject::~GameObject() = default;

GameObject* GameObject::Create(const std::string& name) { return Engine::Get().CreateObject(name); }

GameObject* GameObject::CreateWithTransform(const std::string& name, const std::string& transformType) {
    const ComponentType* t = ComponentRegistry::Instance().Find(transformType);
    std::unique_ptr<Transform> tr;
    if (t && t->create) tr.reset(dynamic_cast<Transform*>(t->create().release()));
    // Only logs: the object is still created, with a null transform, which is also CreateObject's
    // default.
    if (!tr) Log::Error("CreateWithTransform: \"" + transformType + "\" is not a registered transform type");
    return Engine::Get().CreateObject(name, std::move(tr));
}

bool GameObject::activeInHierarchy() const {
    if (scene_ == kPrototypeScene) return false;
    for (const Transform* t = transform_; t; t = t->parent())
        if (!t->gameObject()->activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Both states are needed because a parent can mask the flag: under an inactive parent, was and
    // now are both false, so only the flag changes.
    bool was = activeInHierarchy();
    activeSelf_ = active;
    bool now = activeInHierarchy();
    if (isPrototype() || destroying_) return;
    if (!was && now) Engine::Get().ActivateTree(this);
    else if (was && !now) Engine::Get().DeactivateTree(this);
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("SetLayer: layer " + std::to_string(layer) + " of \"" + name + "\" is outside 0..31");
        return;
    }
    if (layer_ == layer) return;
    layer_ = layer;
    for (auto& c : components_)
        if (!c->destroyed_) c->OnLayerChanged();
}

void GameObject::AttachComponent(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->gameObject_ = this;
    c->name = name;
    components_.push_back(std::move(component));
    // The owner and the list entry are set first, so the engine is handed an attached component.
    if (!isPrototype()) Engine::Get().ComponentAdded(c);
}

int GameObject::ChildCount() const { return transform_->childCount(); }
GameObject* GameObject::Child(int index) const { return transform_->GetChild(index)->gameObject(); }
GameObject* GameObject::Parent() const {
    Transform* p = transform_->parent();
    return p ? p->gameObject() : nullptr;
}

bool GameObject::IsDestroyedComponent(const Component* c) const { return c->destroyed_; }

GameObject* GameObject::Find(const std::string& path) {
    size_t slash = path.find('/');
    std::string head = slash == std::string::npos ? path : path.substr(0, slash);
    GameObject* found = nullptr;
    Engine::Get().ForEachObject([&](GameObject* go) {
        // ForEachObject cannot stop early, so after the first match the remaining calls just
        // return.
        if (found || !go->activeInHierarchy()) return;
        if (slash == std::string::npos) {
            if (go->name == path) found = go;
        } else if (!go->transform()->parent() && go->name == head) {
            // For "UI/Panel/Title", a root named UI is asked for "Panel/Title"; if that gives no
            // active object, a later root of the same name is tried.
            Transform* t = go->transform()->Find(path.substr(slash + 1));
            if (t && t->gameObject()->activeInHierarchy()) found = t->gameObject();
        }
    });
    return found;
}

Component* GameObject::GetComponentByKind(unsigned bits) const {
    for (const auto& c : components_)
        if ((c->kindBits() & bits) && !IsDestroyedComponent(c.get())) return c.get();
    return nullptr;
}

}  // namespace engine
