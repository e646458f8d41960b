#pragma once
#include <typeindex>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {

// The registered scene singletons of the running engine, by type; a new engine has none.
class SingletonRegistry : public EngineSystem {
public:
    Component* Get(std::type_index type) const {
        auto it = instances_.find(type);
        return it == instances_.end() ? nullptr : it->second.get();
    }
    void Set(std::type_index type, Component* instance) { instances_[type] = instance; }
    void Clear(std::type_index type, const Component* instance) {
        auto it = instances_.find(type);
        if (it != instances_.end() && it->second.get() == instance) instances_.erase(it);
    }

private:
    std::unordered_map<std::type_index, Ref<Component>> instances_;
};

// The one rule behind every manager's static Instance accessor:
//   1. the registered instance: a manager calls Register(this) when it is created (Awake), the newest one
//      wins, and Unregister(this) when it is destroyed;
//   2. else the first active one in the live scenes, which becomes the registered one;
//   3. else (Instance only) what the manager's `create` recipe makes, registered; the recipe may return null.
// Find stops after step 2, for accessors that never create.
//
//   DataManager* DataManager::Instance() {
//       using Singleton = engine::SceneSingleton<DataManager>;
//       return Singleton::Instance([] { return Singleton::AddToNewObject("DataManager"); });
//   }
template <class T>
class SceneSingleton {
public:
    static T* Find() {
        SingletonRegistry& registry = Engine::Get().System<SingletonRegistry>();
        if (Component* c = registry.Get(typeid(T))) return static_cast<T*>(c);
        T* found = Engine::Get().FindObjectOfType<T>();
        if (found) registry.Set(typeid(T), found);
        return found;
    }

    template <class Create>
    static T* Instance(Create&& create) {
        if (T* t = Find()) return t;
        T* created = create();
        if (created) Register(created);
        return created;
    }

    static void Register(T* instance) { Engine::Get().System<SingletonRegistry>().Set(typeid(T), instance); }
    static void Unregister(const T* instance) {
        if (Engine* e = Engine::Current())
            if (SingletonRegistry* registry = e->FindSystem<SingletonRegistry>()) registry->Clear(typeid(T), instance);
    }

    // The usual recipe: a new scene object of that name carrying a new T.
    static T* AddToNewObject(const std::string& objectName) {
        return GameObject::Create(objectName)->AddComponent<T>();
    }
};

}  // namespace engine
