#pragma once
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class GameObject;
class Transform;

// Turns the JSON form of an object tree into objects:
//   {"name", "active", "layer", "tag", "position", "rotation" (Euler), "scale", "rect" (RectTransform fields),
//    "template": "key" (nested template, the other keys override it), "components": [{"type", "enabled", fields...}],
//    "set": {"Type": {fields...}} (field overrides on the nested template root's components), "children": [...]}
// Problems are error lines naming the file and the object path; a bad component is skipped, the rest is built.
class TemplateBuilder {
public:
    explicit TemplateBuilder(std::string file) : file_(std::move(file)) {}

    // One tree, as a prototype (scene -1) or into a live scene id without life-cycle calls.
    GameObject* BuildTree(const nlohmann::json& node, int scene, Transform* parent = nullptr);
    // Several roots sharing one reference space (scenes): paths start with a root's name.
    std::vector<GameObject*> BuildRoots(const nlohmann::json& nodes, int scene);
    bool ok() const { return ok_; }

private:
    struct Pending;
    GameObject* BuildNode(const nlohmann::json& node, int scene, Transform* parent, const std::string& path,
                          std::vector<Pending>& pending);
    // The steps of one node, in this order: nested template or new object, pose, object settings, components,
    // field overrides of a nested template's components, children.
    void CheckKeys(const nlohmann::json& node, const std::string& where);
    GameObject* CreateNodeObject(const nlohmann::json& node, int scene, Transform* parent, const std::string& name,
                                 const std::string& where);
    void ReadPlacement(const nlohmann::json& node, GameObject* go, const std::string& where);
    void ReadSettings(const nlohmann::json& node, GameObject* go, const std::string& where,
                      std::vector<Pending>& pending);
    void AddComponents(const nlohmann::json& node, GameObject* go, const std::string& where,
                       std::vector<Pending>& pending);
    void ReadOverrides(const nlohmann::json& node, GameObject* go, const std::string& where,
                       std::vector<Pending>& pending);
    void BuildChildren(const nlohmann::json& node, int scene, Transform* parent, const std::string& where,
                       std::vector<Pending>& pending);
    // An error line naming the file and the object path; the build carries on.
    void Fail(const std::string& where, const std::string& problem);
    void ReadPending(std::vector<Pending>& pending, GameObject* root, const std::vector<GameObject*>& roots);

    std::string file_;
    bool ok_ = true;
};

}  // namespace engine
