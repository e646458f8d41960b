/*
 * Finds files under an asset directory by key plus extension and turns them into text, JSON,
 * templates or typed resources. Typed loads go through a process-wide table of loaders, while
 * their results and the built templates are cached per ResourceCache, so a repeated load gives the
 * same object. Resource fields inside templates come back to this cache through hooks set on
 * ComponentRegistry. The static Resources functions forward to the running engine's cache and so
 * need an engine.
 */
#include "engine/content/Resources.h"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/content/JsonText.h"
#include "engine/content/TemplateBuilder.h"
#include "engine/content/TextFile.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace engine {

namespace {
// Built on first use, because loaders are registered from static initialisers in other files,
// whose order across files is not fixed.
std::map<std::type_index, ResourceLoader>& Loaders() {
    static std::map<std::type_index, ResourceLoader> loaders;
    return loaders;
}

// Resource fields of templates load through the running engine's cache.
[[maybe_unused]] const bool kFieldLoaderInstalled = [] {
    // The hooks look up the cache when called, not here, so no engine has to exist yet at static
    // initialisation.
    ComponentRegistry::Instance().SetLoaders(
        [](std::type_index type, const std::string& key) { return Resources::Cache().LoadTyped(type, key, false); },
        [](const std::string& key) { return Resources::LoadPrefab(key); });
    return true;
}();

bool ReadFile(const std::string& path, std::string& out) { return ReadTextFile(path, out); }

}  // namespace

ResourceCache::ResourceCache() : ResourceCache(Engine::Get().config().assetDir) {}
ResourceCache::ResourceCache(std::string assetDir) : assetDir_(std::move(assetDir)) {}
ResourceCache::~ResourceCache() = default;

// Registering a type again replaces its loader.
void ResourceCache::RegisterLoader(std::type_index type, ResourceLoader loader) { Loaders()[type] = std::move(loader); }

bool ResourceCache::Exists(const std::string& key, const std::string& extension) const {
    // With an error code, a file system failure reads as "not there" instead of throwing.
    std::error_code ec;
    return fs::is_regular_file(assetDir_ + "/" + key + extension, ec);
}

std::optional<std::string> ResourceCache::LoadText(const std::string& key, bool quiet) {
    std::string text;
    // The order decides when several files share a key: .txt wins over .json. The empty extension
    // comes last and lets a key carry its own.
    for (const char* ext : {".txt", ".json", ""}) {
        std::string path = assetDir_ + "/" + key + ext;
        std::error_code ec;
        if (fs::is_regular_file(path, ec) && ReadFile(path, text)) return text;
    }
    if (!quiet) Log::Error("resource \"" + key + "\" not found (looked for " + assetDir_ + "/" + key + ".txt/.json)");
    return std::nullopt;
}

bool ResourceCache::LoadJson(const std::string& key, nlohmann::json& out, bool quiet) {
    std::string path = assetDir_ + "/" + key + ".json";
    std::string text;
    std::error_code ec;
    // quiet silences only the missing file; malformed JSON is still logged.
    if (!fs::is_regular_file(path, ec) || !ReadFile(path, text)) {
        if (!quiet) Log::Error(path + ": file not found");
        return false;
    }
    return ParseJsonText(text, path, out);
}

GameObject* ResourceCache::LoadPrefab(const std::string& key, bool quiet) {
    auto it = prefabs_.find(key);
    // A stored null counts as a hit too, so a template whose build gave nothing is not built
    // again.
    if (it != prefabs_.end()) return it->second;
    // If A includes B and B includes A, the second request for A arrives while A is still being
    // built and not yet cached. Without this check the loads would recurse without end.
    if (std::find(loadingPrefabs_.begin(), loadingPrefabs_.end(), key) != loadingPrefabs_.end()) {
        Log::Error(assetDir_ + "/" + key + ".json: the template includes itself");
        return nullptr;
    }
    nlohmann::json j;
    if (!LoadJson(key, j, quiet)) return nullptr;
    // Listed only while building, so the same template can appear several times side by side
    // without being taken for a cycle.
    loadingPrefabs_.push_back(key);
    TemplateBuilder builder(assetDir_ + "/" + key + ".json");
    GameObject* root = builder.BuildTree(j, GameObject::kPrototypeScene);
    loadingPrefabs_.pop_back();
    if (root && !j.contains("name")) {
        // A template is named after its file unless it says otherwise.
        std::string base = key.substr(key.find_last_of('/') + 1);
        // "UI/Panel" becomes "Panel"; without a slash, npos + 1 wraps to 0 and the whole key is
        // used. The transform carries a name of its own, so both are set.
        root->name = base;
        root->transform()->name = base;
    }
    prefabs_[key] = root;
    return root;
}

std::shared_ptr<void> ResourceCache::LoadTyped(std::type_index type, const std::string& key, bool quiet) {
    // The type is part of the cache key, so one resource key can be loaded as two different types.
    auto ck = std::make_pair(type, key);
    auto it = typed_.find(ck);
    if (it != typed_.end()) return it->second;
    auto lit = Loaders().find(type);
    if (lit == Loaders().end()) {
        Log::Error("resource \"" + key + "\": no loader registered for its type");
        return nullptr;
    }
    for (const auto& ext : lit->second.extensions) {
        std::string path = assetDir_ + "/" + key + ext;
        std::error_code ec;
        if (!fs::is_regular_file(path, ec)) continue;
        // The first extension with a file settles the result: if its loader fails, later
        // extensions are not tried. Only successes are cached, so a failed load is attempted again
        // next time.
        auto r = lit->second.load(path, key);
        if (r) typed_[ck] = r;
        return r;
    }
    if (!quiet) Log::Error("resource \"" + key + "\" not found under " + assetDir_);
    return nullptr;
}

std::vector<std::string> ResourceCache::ListKeys(const std::string& folderKey, const std::string& extension) const {
    std::vector<std::string> keys;
    std::string folder = assetDir_ + "/" + folderKey;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return keys;
    std::string prefix = folderKey;
    if (!prefix.empty() && prefix.back() != '/') prefix += '/';
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (!entry.is_regular_file()) continue;
        std::string file = entry.path().filename().string();
        // The name must be longer than the extension, or a file called just ".json" would give an
        // empty key.
        if (file.size() <= extension.size() ||
            file.compare(file.size() - extension.size(), extension.size(), extension) != 0)
            continue;
        keys.push_back(prefix + file.substr(0, file.size() - extension.size()));
    }
    // Directory order is unspecified; sorting gives the same list on each run.
    std::sort(keys.begin(), keys.end());
    return keys;
}

std::vector<std::string> ResourceCache::ListKeys(std::type_index type, const std::string& folderKey) const {
    auto lit = Loaders().find(type);
    if (lit == Loaders().end()) return {};
    std::vector<std::string> keys;
    for (const auto& ext : lit->second.extensions) {
        auto k = ListKeys(folderKey, ext);
        keys.insert(keys.end(), k.begin(), k.end());
    }
    std::sort(keys.begin(), keys.end());
    // A key present under two of the type's extensions was collected twice; unique drops only
    // neighbours, hence the sort before it.
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
}

ResourceCache& Resources::Cache() { return Engine::Get().System<ResourceCache>(); }
std::optional<std::string> Resources::LoadText(const std::string& key) { return Cache().LoadText(key); }
bool Resources::LoadJson(const std::string& key, nlohmann::json& out) { return Cache().LoadJson(key, out); }
GameObject* Resources::LoadPrefab(const std::string& key) { return Cache().LoadPrefab(key); }
// Here a missing template is an expected answer: null without an error line.
GameObject* Resources::TryLoadPrefab(const std::string& key) { return Cache().LoadPrefab(key, true); }
bool Resources::Exists(const std::string& key, const std::string& extension) { return Cache().Exists(key, extension); }
std::string Resources::PathOf(const std::string& key, const std::string& extension) {
    return Cache().assetDir() + "/" + key + extension;
}
std::vector<std::string> Resources::ListKeys(const std::string& folderKey, const std::string& extension) {
    return Cache().ListKeys(folderKey, extension);
}

}  // namespace engine
