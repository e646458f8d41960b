/*
 * Swaps the running scene for one built from a JSON file, either at once or spread over frames.
 * Both ways end in Activate, which does the whole replacement. A background load keeps its state
 * in loading_, and Update moves it on: read the file, load the templates it names, then activate
 * when allowed. The caller follows it only through the shared AsyncOperation.
 */
#include "engine/content/SceneManager.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/content/Resources.h"
#include "engine/content/TemplateBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// Built on first use, so a handler can be added from another file's static initialiser. The list
// is shared by the whole process, not kept per engine.
std::vector<std::function<void(const nlohmann::json&)>>& Handlers() {
    static std::vector<std::function<void(const nlohmann::json&)>> handlers;
    return handlers;
}

// Walks the whole tree. Keys are not made unique, so a template named three times takes three of
// Update's steps.
void CollectTemplateKeys(const nlohmann::json& node, std::vector<std::string>& out) {
    if (node.is_object()) {
        if (node.contains("template") && node["template"].is_string())
            out.push_back(node["template"].get<std::string>());
        for (auto it = node.begin(); it != node.end(); ++it) {
            if (it->is_object() && it->contains("prefab") && (*it)["prefab"].is_string())
                out.push_back((*it)["prefab"].get<std::string>());
            if (it->is_structured()) CollectTemplateKeys(*it, out);
        }
    } else if (node.is_array()) {
        for (const auto& e : node) CollectTemplateKeys(e, out);
    }
}
}  // namespace

struct SceneManager::Loading {
    std::string name;
    std::shared_ptr<AsyncOperation> op;
    nlohmann::json scene;
    std::vector<std::string> templates;
    size_t next = 0;
    int stage = 0;
};

SceneManager::SceneManager() = default;
SceneManager::~SceneManager() = default;

SceneManager& SceneManager::Get() { return Engine::Get().System<SceneManager>(); }

void SceneManager::AddSettingsHandler(std::function<void(const nlohmann::json&)> handler) {
    Handlers().push_back(std::move(handler));
}

// The shape is checked before anything is destroyed, so a file without "objects" leaves the
// current scene as it was. Errors inside single objects are logged by the builder and do not make
// this return false.
bool SceneManager::Activate(const std::string& name, const nlohmann::json& scene) {
    Engine& engine = Engine::Get();
    std::string file = Resources::Cache().assetDir() + "/Scenes/" + name + ".json";
    if (!scene.is_object() || !scene.contains("objects")) {
        Log::Error(file + ": a scene needs an \"objects\" list");
        return false;
    }
    engine.DestroyScene(engine.activeScene());
    int id = engine.NewSceneId();
    engine.SetActiveScene(id);
    activeName_ = name;
    nlohmann::json settings = nlohmann::json::object();
    if (scene.contains("settings")) {
        if (scene["settings"].is_object()) settings = scene["settings"];
        else Log::Error(file + ": \"settings\" must be an object");
    }
    // Handlers run even without "settings" and then get an empty object. They run before any
    // object of the new scene is built or activated.
    for (auto& h : Handlers()) h(settings);
    TemplateBuilder builder(file);
    std::vector<GameObject*> roots = builder.BuildRoots(scene["objects"], id);
    // Activation waits until all roots are built, so code in the first root can find the last. It
    // may also destroy a later root, hence the alive() test.
    for (GameObject* r : roots)
        if (r->alive() && r->activeInHierarchy()) engine.ActivateTree(r);
    return true;
}

bool SceneManager::LoadScene(const std::string& name) {
    nlohmann::json scene;
    if (!Resources::Cache().LoadJson("Scenes/" + name, scene)) return false;
    return Activate(name, scene);
}

// Reads nothing yet: the next Update opens the file. A call during another load replaces that
// load's state.
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    loading_ = std::make_unique<Loading>();
    loading_->name = name;
    loading_->op = std::make_shared<AsyncOperation>();
    return loading_->op;
}

void SceneManager::Update() {
    if (!loading_) return;
    Loading& l = *loading_;
    ResourceCache& cache = Resources::Cache();
    if (l.stage == 0) {
        if (!cache.LoadJson("Scenes/" + l.name, l.scene)) {
            l.op->failed = true;
            l.op->isDone = true;
            loading_.reset();
            return;
        }
        CollectTemplateKeys(l.scene, l.templates);
        l.stage = 1;
        l.op->progress = 0.1f;
        return;
    }
    // With two templates, progress reads 0.1, 0.5 and 0.9 over three calls, and the fourth falls
    // through to stage 2 and may activate at once.
    if (l.stage == 1) {
        // One template per frame, so the loading screen keeps drawing.
        if (l.next < l.templates.size()) {
            cache.LoadPrefab(l.templates[l.next++]);
            // Worked out in double and rounded once, so 3 of 4 templates is the float nearest 0.7 (a float sum
            // lands a step above it and shows as 70.00001%); capped, as progress never passes 0.9 before activation.
            const double done = static_cast<double>(l.next) / static_cast<double>(l.templates.size());
            l.op->progress = std::min(0.9f, static_cast<float>(0.1 + 0.8 * done));
            return;
        }
        l.op->progress = 0.9f;
        l.stage = 2;
    }
    if (l.stage == 2 && l.op->allowSceneActivation) {
        // Everything needed is taken out before the reset, as l refers into loading_. The reset
        // comes before Activate so that a load requested by the new scene's code is not thrown
        // away afterwards.
        auto op = l.op;
        nlohmann::json scene = std::move(l.scene);
        std::string name = l.name;
        loading_.reset();
        op->failed = !Activate(name, scene);
        op->progress = 1.0f;
        op->isDone = true;
    }
}

}  // namespace engine
