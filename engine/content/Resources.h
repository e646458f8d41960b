#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/EngineSystem.h"

namespace engine {

class GameObject;

// Loaders for resource types other than text, JSON and templates (materials, sprites, sounds, ...).
// A loader gets the file path and the key and returns the resource or null (after an error line).
struct ResourceLoader {
    std::vector<std::string> extensions;  // tried in order, e.g. {".mat.json"}
    std::function<std::shared_ptr<void>(const std::string& path, const std::string& key)> load;
};

// Content under the asset folder, found by key: "Tamblewick/Config/level" is assets/Tamblewick/Config/level.json.
// Everything is cached per engine for its lifetime: the cache is a system of the running engine, reading the
// configuration's asset folder, and goes last among the systems.
class ResourceCache : public EngineSystem {
public:
    ResourceCache();
    explicit ResourceCache(std::string assetDir);
    ~ResourceCache() override;
    int order() const override { return -200000; }

    const std::string& assetDir() const { return assetDir_; }
    // Text of key + ".txt", ".json" or the key itself as a file name; none with an error line when missing.
    std::optional<std::string> LoadText(const std::string& key, bool quiet = false);
    // Parsed JSON of key + ".json"; false with an error line naming the file and where parsing failed.
    bool LoadJson(const std::string& key, nlohmann::json& out, bool quiet = false);
    // Template prototype of key + ".json" (never live; Instantiate copies it); null with an error line.
    GameObject* LoadPrefab(const std::string& key, bool quiet = false);
    bool Exists(const std::string& key, const std::string& extension = ".json") const;

    std::shared_ptr<void> LoadTyped(std::type_index type, const std::string& key, bool quiet);
    // Keys (folderKey + base name) of every file in the folder that a loader of the type accepts, sorted.
    std::vector<std::string> ListKeys(std::type_index type, const std::string& folderKey) const;
    std::vector<std::string> ListKeys(const std::string& folderKey, const std::string& extension) const;

    static void RegisterLoader(std::type_index type, ResourceLoader loader);

private:
    std::string assetDir_;
    std::map<std::string, GameObject*> prefabs_;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> typed_;
    std::vector<std::string> loadingPrefabs_;  // guards against templates that include themselves
};

// Facade over the current engine's cache. Load* report a missing file in an error line; TryLoad* are for
// content that may be absent and return none without one (a file that is there but broken is still reported).
class Resources {
public:
    static std::optional<std::string> LoadText(const std::string& key);
    static bool LoadJson(const std::string& key, nlohmann::json& out);
    static GameObject* LoadPrefab(const std::string& key);
    static GameObject* TryLoadPrefab(const std::string& key);
    template <class T>
    static std::shared_ptr<T> Load(const std::string& key) {
        return std::static_pointer_cast<T>(Cache().LoadTyped(typeid(T), key, false));
    }
    template <class T>
    static std::shared_ptr<T> TryLoad(const std::string& key) {
        return std::static_pointer_cast<T>(Cache().LoadTyped(typeid(T), key, true));
    }
    static bool Exists(const std::string& key, const std::string& extension = ".json");
    // The file a key names, for error lines: the asset folder, "/", the key and the extension.
    static std::string PathOf(const std::string& key, const std::string& extension = ".json");
    // Keys (folderKey + base name) of the files in the folder with that extension, sorted.
    static std::vector<std::string> ListKeys(const std::string& folderKey, const std::string& extension);
    template <class T>
    static std::vector<std::shared_ptr<T>> LoadAll(const std::string& folderKey) {
        std::vector<std::shared_ptr<T>> out;
        for (const auto& key : Cache().ListKeys(typeid(T), folderKey))
            if (auto r = Load<T>(key)) out.push_back(std::move(r));
        return out;
    }
    template <class T>
    static void RegisterLoader(std::vector<std::string> extensions,
                               std::function<std::shared_ptr<T>(const std::string& path, const std::string& key)> fn) {
        ResourceCache::RegisterLoader(typeid(T),
                                      {std::move(extensions), [fn](const std::string& p, const std::string& k) {
                                           return std::static_pointer_cast<void>(fn(p, k));
                                       }});
    }
    static ResourceCache& Cache();
};

}  // namespace engine
