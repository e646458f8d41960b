/*
 * Keeps the table of component types, found by name or by C++ type, and turns JSON values into
 * field values. A type links to its base through the registry, so FindField and CopyFields walk
 * the chain and see a base's fields only if that base is registered too. The readers return false
 * or null on bad input, and problems are reported through FieldReadContext::Fail.
 */
#include "engine/core/ComponentRegistry.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {

ComponentRegistry& ComponentRegistry::Instance() {
    // Built on the first call, so ENGINE_COMPONENT registrations can run during static
    // initialisation in whatever order the .cpp files are initialised.
    static ComponentRegistry registry;
    return registry;
}

ComponentType& ComponentRegistry::Add(const std::string& name, std::type_index type) {
    auto t = std::make_unique<ComponentType>();
    t->name = name;
    t->type = type;
    // byName_ owns the type and byType_ only points at it; the heap object stays put when either
    // map rehashes.
    ComponentType* raw = t.get();
    byName_[name] = std::move(t);
    byType_[type] = raw;
    return *raw;
}

const ComponentType* ComponentRegistry::Find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const ComponentType* ComponentRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

const ComponentType* ComponentType::base() const {
    // void means Base<B>() was not called. The base is looked up on use, so it may be registered
    // after the derived type.
    if (baseType == typeid(void)) return nullptr;
    return ComponentRegistry::Instance().Find(baseType);
}

const FieldInfo* ComponentType::FindField(const std::string& fieldName) const {
    // Most derived type first, so its field hides a base field of the same name.
    for (const ComponentType* t = this; t; t = t->base())
        for (const auto& f : t->fields)
            if (f.name == fieldName) return &f;
    return nullptr;
}

void ComponentType::CopyFields(const Component& src, Component& dst, const CloneMap& map) const {
    for (const ComponentType* t = this; t; t = t->base())
        for (const auto& f : t->fields) f.copy(src, dst, map);
}

GameObject* FieldReadContext::ResolvePath(const std::string& path) {
    if (root) {
        if (path.empty() || path == ".") return root;
        Transform* t = root->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    size_t slash = path.find('/');
    std::string head = slash == std::string::npos ? path : path.substr(0, slash);
    for (GameObject* r : roots) {
        if (r->name != head) continue;
        if (slash == std::string::npos) return r;
        // Roots may share a name: for "Level/Door" a "Level" without a "Door" is passed over and
        // the next one is tried.
        if (Transform* t = r->transform()->Find(path.substr(slash + 1))) return t->gameObject();
    }
    return nullptr;
}

void FieldReadContext::Fail(const std::string& problem) {
    ok = false;
    Log::Error(file + ": " + where + ": " + problem);
}

bool ReadFloats(const nlohmann::json& j, float* out, int n) {
    if (!j.is_array() || static_cast<int>(j.size()) != n) return false;
    for (int i = 0; i < n; ++i) {
        // Elements before a bad one are already written to out, so callers read into a local array
        // and assign only on success.
        if (!j[i].is_number() || !NumberFits<float>(j[i].get<double>())) return false;
        out[i] = j[i].get<float>();
    }
    return true;
}

bool ReadColor(const nlohmann::json& j, Color& out) {
    if (j.is_string()) return TryParseHtmlString(j.get<std::string>(), out);
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) return false;
    // Alpha starts at 1, so [1, 0, 0] reads as opaque red.
    float f[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number() || !NumberFits<float>(j[i].get<double>())) return false;
        f[i] = j[i].get<float>();
    }
    out = Color(f[0], f[1], f[2], f[3]);
    return true;
}

GameObject* ReadObjectReference(const nlohmann::json& j, FieldReadContext& ctx, const std::string& name) {
    // Null is a valid "none" and reports nothing, unlike the other null results below.
    if (j.is_null()) return nullptr;
    if (j.is_object() && j.contains("ref") && j["ref"].is_string()) {
        std::string path = j["ref"].get<std::string>();
        GameObject* go = ctx.ResolvePath(path);
        if (!go) ctx.Fail("field \"" + name + "\": no object at path \"" + path + "\"");
        return go;
    }
    if (j.is_object() && j.contains("prefab") && j["prefab"].is_string()) {
        std::string key = j["prefab"].get<std::string>();
        GameObject* go = ComponentRegistry::Instance().LoadPrefab(key);
        if (!go) ctx.Fail("field \"" + name + "\": template \"" + key + "\" not found");
        return go;
    }
    ctx.Fail("field \"" + name + "\" must be {\"ref\": \"path\"}, {\"prefab\": \"key\"} or null");
    return nullptr;
}

}  // namespace engine
