#pragma once
// Declares component types for templates: a factory and the editor fields, once per type, next to the class.
// Include only from .cpp files (it brings in the JSON library).
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>
#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// Old object -> its copy, for remapping references inside a copied tree.
struct CloneMap {
    std::unordered_map<const Object*, Object*> map;
    template <class T>
    T* Remap(T* p) const {
        if (!p) return nullptr;
        auto it = map.find(p);
        return it == map.end() ? p : static_cast<T*>(it->second);
    }
};

// What a field reader needs: the tree root for "ref" paths, and where to report problems.
struct FieldReadContext {
    GameObject* root = nullptr;      // paths are relative to this object ("" is the root itself)
    std::vector<GameObject*> roots;  // scenes: several roots, a path starts with a root's name
    std::string file;
    std::string where;  // object path + component, for messages
    bool ok = true;
    GameObject* ResolvePath(const std::string& path);
    void Fail(const std::string& problem);
};

template <class T, class = void>
struct FieldTraits;  // specialised per supported member type

struct FieldInfo {
    std::string name;
    std::function<void(Component&, const nlohmann::json&, FieldReadContext&)> read;
    std::function<void(const Component&, Component&, const CloneMap&)> copy;
};

class ComponentType {
public:
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::type_index baseType = typeid(void);
    std::vector<FieldInfo> fields;

    const ComponentType* base() const;
    const FieldInfo* FindField(const std::string& fieldName) const;
    void CopyFields(const Component& src, Component& dst, const CloneMap& map) const;
};

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(ComponentType& t) : t_(t) {}
    template <class B>
    TypeBuilder& Base() {
        t_.baseType = typeid(B);
        return *this;
    }
    template <class M>
    TypeBuilder& Field(const std::string& name, M T::*member) {
        FieldInfo f;
        f.name = name;
        f.read = [member, name](Component& c, const nlohmann::json& j, FieldReadContext& ctx) {
            FieldTraits<M>::Read(j, static_cast<T&>(c).*member, ctx, name);
        };
        f.copy = [member](const Component& s, Component& d, const CloneMap& map) {
            FieldTraits<M>::Copy(static_cast<const T&>(s).*member, static_cast<T&>(d).*member, map);
        };
        t_.fields.push_back(std::move(f));
        return *this;
    }
    // A field with its own reader (e.g. a list of records); copy runs on clone.
    TypeBuilder& Custom(const std::string& name, std::function<void(T&, const nlohmann::json&, FieldReadContext&)> read,
                        std::function<void(const T&, T&, const CloneMap&)> copy) {
        FieldInfo f;
        f.name = name;
        f.read = [read](Component& c, const nlohmann::json& j, FieldReadContext& ctx) {
            read(static_cast<T&>(c), j, ctx);
        };
        f.copy = [copy](const Component& s, Component& d, const CloneMap& m) {
            copy(static_cast<const T&>(s), static_cast<T&>(d), m);
        };
        t_.fields.push_back(std::move(f));
        return *this;
    }

private:
    ComponentType& t_;
};

class ComponentRegistry {
public:
    static ComponentRegistry& Instance();
    template <class T>
    TypeBuilder<T> Register(const std::string& name) {
        ComponentType& t = Add(name, typeid(T));
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            t.create = [] {
                auto c = std::make_unique<T>();
                c->template TakeHooksOf<T>();
                return std::unique_ptr<Component>(std::move(c));
            };
        return TypeBuilder<T>(t);
    }
    const ComponentType* Find(const std::string& name) const;
    const ComponentType* Find(std::type_index type) const;

    // Resource fields ("a material by key") and template references ({"prefab": key}) load through the
    // content layer, which installs both loaders when the program starts; without them they read as none.
    using ResourceLoader = std::function<std::shared_ptr<void>(std::type_index type, const std::string& key)>;
    using PrefabLoader = std::function<GameObject*(const std::string& key)>;
    void SetLoaders(ResourceLoader resources, PrefabLoader prefabs) {
        resourceLoader_ = std::move(resources);
        prefabLoader_ = std::move(prefabs);
    }
    std::shared_ptr<void> LoadResource(std::type_index type, const std::string& key) const {
        return resourceLoader_ ? resourceLoader_(type, key) : nullptr;
    }
    GameObject* LoadPrefab(const std::string& key) const { return prefabLoader_ ? prefabLoader_(key) : nullptr; }

private:
    ResourceLoader resourceLoader_;
    PrefabLoader prefabLoader_;
    ComponentType& Add(const std::string& name, std::type_index type);
    std::unordered_map<std::string, std::unique_ptr<ComponentType>> byName_;
    std::unordered_map<std::type_index, ComponentType*> byType_;
};

// Register a component type with its editor fields, in the type's .cpp:
//   ENGINE_COMPONENT(BoxCollider) { type.Base<Collider>().Field("size", &BoxCollider::size); }
#define ENGINE_COMPONENT_NAMED(T, NAME)                                           \
    static void EngineRegisterFields_##T(::engine::TypeBuilder<T>& type);         \
    [[maybe_unused]] static const bool engineRegistered_##T = [] {                \
        auto builder = ::engine::ComponentRegistry::Instance().Register<T>(NAME); \
        EngineRegisterFields_##T(builder);                                        \
        return true;                                                              \
    }();                                                                          \
    static void EngineRegisterFields_##T([[maybe_unused]] ::engine::TypeBuilder<T>& type)
#define ENGINE_COMPONENT(T) ENGINE_COMPONENT_NAMED(T, #T)

// ---- field traits -------------------------------------------------------------------------------

// True when a JSON number converts to T without leaving T's range (a cast from outside is undefined).
template <class T>
bool NumberFits(double d) {
    if constexpr (std::is_floating_point_v<T>) {
        return std::isfinite(d) && std::fabs(d) <= static_cast<double>(std::numeric_limits<T>::max());
    } else {
        // 2^digits is one past T's largest value and exact in a double, unlike the largest value itself.
        const double end = std::ldexp(1.0, std::numeric_limits<T>::digits);
        return d >= static_cast<double>(std::numeric_limits<T>::lowest()) && d < end;
    }
}

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_arithmetic_v<T> || std::is_enum_v<T>>> {
    static void Read(const nlohmann::json& j, T& out, FieldReadContext& ctx, const std::string& name) {
        if constexpr (std::is_same_v<T, bool>) {
            if (j.is_boolean()) out = j.get<bool>();
            else if (j.is_number()) out = j.get<double>() != 0;
            else ctx.Fail("field \"" + name + "\" must be true or false");
        } else if constexpr (std::is_enum_v<T>) {
            if (j.is_number_integer()) out = static_cast<T>(j.get<long long>());
            else ctx.Fail("field \"" + name + "\" must be an integer");
        } else {
            if (!j.is_number()) ctx.Fail("field \"" + name + "\" must be a number");
            else if (!NumberFits<T>(j.get<double>())) ctx.Fail("field \"" + name + "\" is out of range");
            else out = static_cast<T>(j.get<double>());
        }
    }
    static void Copy(const T& s, T& d, const CloneMap&) { d = s; }
};

template <>
struct FieldTraits<std::string> {
    static void Read(const nlohmann::json& j, std::string& out, FieldReadContext& ctx, const std::string& name) {
        if (j.is_string()) out = j.get<std::string>();
        else ctx.Fail("field \"" + name + "\" must be a string");
    }
    static void Copy(const std::string& s, std::string& d, const CloneMap&) { d = s; }
};

bool ReadFloats(const nlohmann::json& j, float* out, int n);

template <>
struct FieldTraits<Vector3> {
    static void Read(const nlohmann::json& j, Vector3& v, FieldReadContext& ctx, const std::string& name) {
        float f[3];
        if (ReadFloats(j, f, 3)) v = {f[0], f[1], f[2]};
        else ctx.Fail("field \"" + name + "\" must be [x, y, z]");
    }
    static void Copy(const Vector3& s, Vector3& d, const CloneMap&) { d = s; }
};
template <>
struct FieldTraits<Vector2> {
    static void Read(const nlohmann::json& j, Vector2& v, FieldReadContext& ctx, const std::string& name) {
        float f[2];
        if (ReadFloats(j, f, 2)) v = {f[0], f[1]};
        else ctx.Fail("field \"" + name + "\" must be [x, y]");
    }
    static void Copy(const Vector2& s, Vector2& d, const CloneMap&) { d = s; }
};
template <>
struct FieldTraits<Quaternion> {
    // Written as Euler degrees [x, y, z].
    static void Read(const nlohmann::json& j, Quaternion& q, FieldReadContext& ctx, const std::string& name) {
        float f[3];
        if (ReadFloats(j, f, 3)) q = Quaternion::Euler(f[0], f[1], f[2]);
        else ctx.Fail("field \"" + name + "\" must be Euler angles [x, y, z]");
    }
    static void Copy(const Quaternion& s, Quaternion& d, const CloneMap&) { d = s; }
};
bool ReadColor(const nlohmann::json& j, Color& out);
template <>
struct FieldTraits<Color> {
    // [r, g, b] / [r, g, b, a] in 0..1, or "#RRGGBB[AA]".
    static void Read(const nlohmann::json& j, Color& c, FieldReadContext& ctx, const std::string& name) {
        if (!ReadColor(j, c)) ctx.Fail("field \"" + name + "\" must be a colour [r, g, b, a] or \"#RRGGBB\"");
    }
    static void Copy(const Color& s, Color& d, const CloneMap&) { d = s; }
};

template <class E>
struct FieldTraits<std::vector<E>> {
    static void Read(const nlohmann::json& j, std::vector<E>& out, FieldReadContext& ctx, const std::string& name) {
        if (!j.is_array()) {
            ctx.Fail("field \"" + name + "\" must be a list");
            return;
        }
        out.clear();
        out.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) FieldTraits<E>::Read(j[i], out[i], ctx, name);
    }
    static void Copy(const std::vector<E>& s, std::vector<E>& d, const CloneMap& m) {
        d.resize(s.size());
        for (size_t i = 0; i < s.size(); ++i) FieldTraits<E>::Copy(s[i], d[i], m);
    }
};

GameObject* ReadObjectReference(const nlohmann::json& j, FieldReadContext& ctx, const std::string& name);

// {"ref": "child/path"} inside the tree, or {"prefab": "resource/key"} for a template; null for none.
template <class T>
struct FieldTraits<Ref<T>> {
    static void Read(const nlohmann::json& j, Ref<T>& out, FieldReadContext& ctx, const std::string& name) {
        GameObject* go = ReadObjectReference(j, ctx, name);
        if (!go) {
            out = nullptr;
            return;
        }
        if constexpr (std::is_same_v<T, GameObject>) {
            out = go;
        } else {
            T* c = go->GetComponent<T>();
            if (!c) ctx.Fail("field \"" + name + "\": object \"" + go->name + "\" has no such component");
            out = c;
        }
    }
    static void Copy(const Ref<T>& s, Ref<T>& d, const CloneMap& m) { d = m.Remap(s.get()); }
};

// A resource loaded by key (materials, sprites, sounds, ...); null for an empty key.
template <class T>
struct FieldTraits<std::shared_ptr<T>> {
    static void Read(const nlohmann::json& j, std::shared_ptr<T>& out, FieldReadContext& ctx, const std::string& name) {
        if (j.is_null()) {
            out = nullptr;
            return;
        }
        if (!j.is_string()) {
            ctx.Fail("field \"" + name + "\" must be a resource key");
            return;
        }
        std::string key = j.get<std::string>();
        if (key.empty()) {
            out = nullptr;
            return;
        }
        out = std::static_pointer_cast<T>(ComponentRegistry::Instance().LoadResource(typeid(T), key));
        if (!out) ctx.Fail("field \"" + name + "\": resource \"" + key + "\" not found");
    }
    static void Copy(const std::shared_ptr<T>& s, std::shared_ptr<T>& d, const CloneMap&) { d = s; }
};

}  // namespace engine
