#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/EngineSystem.h"

namespace engine {

class GameObject;

// A scene loading in the background. Progress climbs to 0.9 while the content is read and its templates
// are prepared; it stays there until allowSceneActivation, then the scene replaces the current one.
struct AsyncOperation {
    float progress = 0;
    bool isDone = false;
    bool allowSceneActivation = true;
    bool failed = false;
};

// Scenes are data files "Scenes/<name>.json": {"settings": {...}, "objects": [object trees]}.
// A system of the running engine: a background load advances first thing in every frame.
class SceneManager : public EngineSystem {
public:
    SceneManager();
    ~SceneManager() override;
    int order() const override { return -100000; }
    void BeginFrame() override { Update(); }

    // Replaces the current scene at once (objects kept with DontDestroyOnLoad stay). False on a bad file.
    bool LoadScene(const std::string& name);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    const std::string& activeSceneName() const { return activeName_; }

    // Called with the scene's "settings" object when a scene becomes active (fog, light, ...).
    static void AddSettingsHandler(std::function<void(const nlohmann::json&)> handler);

    // Advances a background load by one slice; once per frame, before any other system's frame start.
    void Update();

    // Static facade over the current engine.
    static SceneManager& Get();

private:
    struct Loading;
    bool Activate(const std::string& name, const nlohmann::json& scene);
    std::unique_ptr<Loading> loading_;
    std::string activeName_;
};

}  // namespace engine
