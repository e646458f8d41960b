#include "engine/storage/DataFolder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/storage/BrowserStorage.h"

namespace engine {

namespace {

// An environment value usable as a base folder: set, non-empty and absolute.
const char* AbsoluteEnv(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || value[0] != '/') return nullptr;
    return value;
}

void SetError(std::string* error, std::string text) {
    if (error != nullptr) *error = std::move(text);
}

}  // namespace

std::string DefaultDataFolder(const std::string& appFolder) {
    const std::string browser = BrowserStorage::Folder();
    if (!browser.empty()) return browser + "/" + appFolder;
    if (const char* xdg = AbsoluteEnv("XDG_DATA_HOME")) {
        return (std::filesystem::path(xdg) / appFolder).string();
    }
    if (const char* home = AbsoluteEnv("HOME")) {
        return (std::filesystem::path(home) / ".local" / "share" / appFolder).string();
    }
    return "./" + appFolder + "-data";
}

std::string DataFolderOf(const EngineConfig& config) {
    return config.dataDir.empty() ? DefaultDataFolder(config.dataFolderName) : config.dataDir;
}

bool EnsureFolder(const std::string& folder, std::string* error) {
    namespace fs = std::filesystem;
    if (folder.empty()) {
        SetError(error, "data folder: no path given");
        return false;
    }
    // Without the browser's storage a folder would only live until the page closes: report it like a
    // folder that cannot be made, so the game plays on without saves and says so.
    const std::string browser = BrowserStorage::Folder();
    std::string why;
    if (!browser.empty() && folder.rfind(browser, 0) == 0 && !BrowserStorage::Available(&why)) {
        SetError(error, "data folder " + folder + ": " + why);
        return false;
    }
    std::error_code ec;
    const fs::path path(folder);
    if (fs::is_directory(path, ec)) return true;
    if (fs::exists(path, ec)) {
        SetError(error, "data folder " + folder + ": exists and is not a folder");
        return false;
    }
    fs::create_directories(path, ec);
    if (ec) {
        SetError(error, "data folder " + folder + ": cannot create it: " + ec.message());
        return false;
    }
    // create_directories reports no error when a component is e.g. a dangling link; check.
    if (!fs::is_directory(path, ec)) {
        SetError(error, "data folder " + folder + ": cannot create it");
        return false;
    }
    return true;
}

}  // namespace engine
