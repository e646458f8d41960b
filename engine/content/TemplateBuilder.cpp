/*
 * Builds object trees from JSON in two passes. BuildNode goes down the tree, creating objects and
 * components and queueing each block of component fields. ReadPending then reads the queued
 * fields, when every object exists, so a field can refer to an object that comes later in the
 * file. Problems are logged and clear ok_ while the build goes on, so a caller that needs a
 * complete result must check ok() as well as the returned pointer. No life-cycle calls are made
 * here.
 */
#include "engine/content/TemplateBuilder.h"

#include <nlohmann/json.hpp>

#include "engine/content/Resources.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {

// One block of fields waiting for the second pass. Both pointers are borrowed: the component
// belongs to its object and the fields lie inside the caller's JSON, so neither may go away or
// move before ReadPending has run.
struct TemplateBuilder::Pending {
    Component* component;
    const ComponentType* type;
    const nlohmann::json* fields;
    std::string where;
};

namespace {
// The keys a node may have. A key newly read by one of the steps must be added here too, or
// CheckKeys reports it as unknown.
const char* kNodeKeys[] = {"name", "active",   "layer",      "tag", "position", "rotation", "scale",
                           "rect", "template", "components", "set", "children", "_comment"};
// A string member, or empty when absent or not a string (bad input gets an error line, never a throw).
std::string StringOr(const nlohmann::json& j, const char* key) {
    if (!j.is_object()) return {};
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool IsNodeKey(const std::string& k) {
    for (const char* n : kNodeKeys)
        if (k == n) return true;
    return false;
}
}  // namespace

// Nothing sets ok_ back to true, so one problem marks the builder for all its later builds as
// well.
void TemplateBuilder::Fail(const std::string& where, const std::string& problem) {
    Log::Error(file_ + ": " + where + ": " + problem);
    ok_ = false;
}

// Returns null when the node is not an object or its nested template cannot be loaded; its
// children are then skipped too. Components are added before overrides are read, because "set"
// looks its targets up among the components the object already has.
GameObject* TemplateBuilder::BuildNode(const nlohmann::json& node, int scene, Transform* parent,
                                       const std::string& path, std::vector<Pending>& pending) {
    if (!node.is_object()) {
        Fail(path.empty() ? "root" : path, "an object must be a JSON object");
        return nullptr;
    }
    std::string name = StringOr(node, "name");
    if (node.contains("name") && !node["name"].is_string())
        Fail(path.empty() ? "root" : path, "\"name\" must be a string");
    // Used in error lines and handed to the children as their path: a root "Car" with a child
    // "Wheel" gives "Car/Wheel".
    const std::string where = path.empty() ? (name.empty() ? "root" : name) : path + "/" + name;
    CheckKeys(node, where);
    GameObject* go = CreateNodeObject(node, scene, parent, name, where);
    if (!go) return nullptr;
    ReadPlacement(node, go, where);
    ReadSettings(node, go, where, pending);
    AddComponents(node, go, where, pending);
    ReadOverrides(node, go, where, pending);
    BuildChildren(node, scene, go->transform(), where, pending);
    return go;
}

void TemplateBuilder::CheckKeys(const nlohmann::json& node, const std::string& where) {
    for (auto it = node.begin(); it != node.end(); ++it)
        if (!IsNodeKey(it.key())) Fail(where, "unknown key \"" + it.key() + "\"");
}

// A nested template is cloned from its prototype, which stays unchanged for the next use.
// Otherwise a new object is made, with its transform type settled here because the transform is
// handed over at creation.
GameObject* TemplateBuilder::CreateNodeObject(const nlohmann::json& node, int scene, Transform* parent,
                                              const std::string& name, const std::string& where) {
    Engine& engine = Engine::Get();
    if (node.contains("template")) {
        std::string key = node["template"].is_string() ? node["template"].get<std::string>() : "";
        GameObject* proto = key.empty() ? nullptr : Resources::LoadPrefab(key);
        if (!proto) {
            Fail(where, "nested template \"" + key + "\" could not be loaded");
            return nullptr;
        }
        GameObject* go = engine.CloneTree(proto, parent, scene);
        // An unnamed node takes the prototype's name. Object and transform carry the name
        // separately, so both are set.
        const std::string& finalName = name.empty() ? proto->name : name;
        go->name = finalName;
        go->transform()->name = finalName;
        return go;
    }
    std::unique_ptr<Transform> tr;
    if (node.contains("rect")) {
        const ComponentType* rt = ComponentRegistry::Instance().Find("RectTransform");
        if (rt && rt->create) tr.reset(static_cast<Transform*>(rt->create().release()));
        else Fail(where, "\"rect\" needs the RectTransform type, which is not registered");
    }
    GameObject* go = engine.CreateObject(name.empty() ? "GameObject" : name, std::move(tr), scene);
    if (parent) go->transform()->SetParent(parent, false);
    return go;
}

// Only keys that are present change anything, so a nested template keeps the parts of its pose
// that the node does not mention. Values are local to the parent.
void TemplateBuilder::ReadPlacement(const nlohmann::json& node, GameObject* go, const std::string& where) {
    Transform* t = go->transform();
    float f[3];
    if (node.contains("position")) {
        if (ReadFloats(node["position"], f, 3)) t->SetLocalPosition({f[0], f[1], f[2]});
        else Fail(where, "\"position\" must be [x, y, z]");
    }
    if (node.contains("rotation")) {
        if (ReadFloats(node["rotation"], f, 3)) t->SetLocalRotation(Quaternion::Euler(f[0], f[1], f[2]));
        else Fail(where, "\"rotation\" must be Euler angles [x, y, z]");
    }
    if (node.contains("scale")) {
        // A single number scales all three axes alike: 2 gives (2, 2, 2).
        if (node["scale"].is_number() && NumberFits<float>(node["scale"].get<double>())) {
            float s = node["scale"].get<float>();
            t->SetLocalScale({s, s, s});
        } else if (ReadFloats(node["scale"], f, 3)) t->SetLocalScale({f[0], f[1], f[2]});
        else Fail(where, "\"scale\" must be [x, y, z] or a number");
    }
}

void TemplateBuilder::ReadSettings(const nlohmann::json& node, GameObject* go, const std::string& where,
                                   std::vector<Pending>& pending) {
    // Written straight to the field, so no life-cycle calls follow. A value that is not a boolean
    // counts as true; a missing key leaves the object's own state.
    if (node.contains("active")) go->activeSelf_ = node["active"].is_boolean() ? node["active"].get<bool>() : true;
    if (node.contains("layer")) {
        // A value that is not an integer becomes -1, so "UI" or 2.5 gets the same range error as
        // 32, and the layer stays as it was.
        int layer = node["layer"].is_number_integer() ? node["layer"].get<int>() : -1;
        if (layer < 0 || layer > 31) Fail(where, "\"layer\" must be 0..31");
        else go->layer_ = layer;
    }
    if (node.contains("tag") && node["tag"].is_string()) go->tag = node["tag"].get<std::string>();
    if (node.contains("rect")) {
        Transform* t = go->transform();
        if (!node["rect"].is_object()) {
            // Looked up by the transform's actual type at run time, since a cloned object brings
            // its own transform. The fields wait for the second pass like those of a component.
            Fail(where, "\"rect\" must be an object of RectTransform fields");
        } else if (const ComponentType* rt = ComponentRegistry::Instance().Find(typeid(*t))) {
            pending.push_back({t, rt, &node["rect"], where + " (RectTransform)"});
        }
    }
}

// On a nested template the entries are added to the components the clone already has. A bad entry
// is reported and the following ones are still read.
void TemplateBuilder::AddComponents(const nlohmann::json& node, GameObject* go, const std::string& where,
                                    std::vector<Pending>& pending) {
    if (!node.contains("components")) return;
    const auto& comps = node["components"];
    if (!comps.is_array()) {
        Fail(where, "\"components\" must be a list");
        return;
    }
    for (const auto& cj : comps) {
        // An entry that is not an object yields an empty type name here and so ends in the error
        // below instead of a throw.
        std::string typeName = StringOr(cj, "type");
        const ComponentType* type = ComponentRegistry::Instance().Find(typeName);
        if (!type || !type->create) {
            Fail(where, "unknown component type \"" + typeName + "\"");
            continue;
        }
        std::unique_ptr<Component> c = type->create();
        // Taken before ownership moves into components_. The component itself stays in place when
        // that list grows, so the queued pointer remains valid.
        Component* raw = c.get();
        raw->gameObject_ = go;
        raw->name = go->name;
        // Set directly because SetEnabled would notify the engine about a component that is still
        // being built.
        if (cj.contains("enabled") && cj["enabled"].is_boolean()) raw->enabled_ = cj["enabled"].get<bool>();
        go->components_.push_back(std::move(c));
        pending.push_back({raw, type, &cj, where + " (" + typeName + ")"});
    }
}

// Targets may come from the nested template or from this node's own "components". The overrides
// are queued after the latter, so where both write one field, "set" wins.
void TemplateBuilder::ReadOverrides(const nlohmann::json& node, GameObject* go, const std::string& where,
                                    std::vector<Pending>& pending) {
    if (!node.contains("set")) return;
    const auto& set = node["set"];
    if (!set.is_object()) Fail(where, "\"set\" must be an object of component types");
    for (auto it = set.begin(); set.is_object() && it != set.end(); ++it) {
        if (!it.value().is_object()) {
            Fail(where, "\"set\" entry \"" + it.key() + "\" must be an object of fields");
            continue;
        }
        const ComponentType* type = ComponentRegistry::Instance().Find(it.key());
        Component* target = nullptr;
        if (type)
            for (auto& c : go->components_) {
                const Component& candidate = *c;
                // Only the exact type matches, not a class derived from it. With several
                // components of that type, the last one is taken.
                if (std::type_index(typeid(candidate)) == type->type) target = c.get();
            }
        if (!target) {
            Fail(where, "\"set\" names \"" + it.key() + "\", which the object does not have");
            continue;
        }
        pending.push_back({target, type, &it.value(), where + " (" + it.key() + ")"});
    }
}

void TemplateBuilder::BuildChildren(const nlohmann::json& node, int scene, Transform* parent, const std::string& where,
                                    std::vector<Pending>& pending) {
    if (!node.contains("children")) return;
    const auto& kids = node["children"];
    if (!kids.is_array()) {
        Fail(where, "\"children\" must be a list");
        return;
    }
    // A child that fails has already been reported, so its null result is ignored and its siblings
    // are still built.
    for (const auto& k : kids) BuildNode(k, scene, parent, where, pending);
}

// Blocks are read in the order they were queued. BuildTree passes a single root and no list,
// BuildRoots a null root and the list; the context hands these to the field readers.
void TemplateBuilder::ReadPending(std::vector<Pending>& pending, GameObject* root,
                                  const std::vector<GameObject*>& roots) {
    for (auto& p : pending) {
        // Each block gets a new context, so errors carry that block's own path. Its result is
        // folded into ok_ at the end.
        FieldReadContext ctx;
        ctx.root = root;
        ctx.roots = roots;
        ctx.file = file_;
        ctx.where = p.where;
        for (auto it = p.fields->begin(); it != p.fields->end(); ++it) {
            const std::string& key = it.key();
            // The first two were used by AddComponents and the last is a note, so none is looked
            // up as a field.
            if (key == "type" || key == "enabled" || key == "_comment") continue;
            const FieldInfo* f = p.type->FindField(key);
            if (!f) {
                ctx.Fail("unknown field \"" + key + "\"");
                continue;
            }
            f->read(*p.component, it.value(), ctx);
        }
        if (!ctx.ok) ok_ = false;
    }
}

GameObject* TemplateBuilder::BuildTree(const nlohmann::json& node, int scene, Transform* parent) {
    std::vector<Pending> pending;
    GameObject* root = BuildNode(node, scene, parent, "", pending);
    if (!root) return nullptr;
    ReadPending(pending, root, {});
    return root;
}

// All roots share one queue, read after the last is built, so a field in the first root can refer
// to the third. Roots that fail are left out: three entries with a broken second give two roots,
// and positions no longer match the JSON list.
std::vector<GameObject*> TemplateBuilder::BuildRoots(const nlohmann::json& nodes, int scene) {
    std::vector<GameObject*> roots;
    std::vector<Pending> pending;
    if (!nodes.is_array()) {
        Log::Error(file_ + ": \"objects\" must be a list");
        ok_ = false;
        return roots;
    }
    for (const auto& n : nodes)
        if (GameObject* go = BuildNode(n, scene, nullptr, "", pending)) roots.push_back(go);
    ReadPending(pending, nullptr, roots);
    return roots;
}

}  // namespace engine
