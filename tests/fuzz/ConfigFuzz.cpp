// A document as each of the configuration tables, read through start-up's loader.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>

#include "engine/core/GameObject.h"
#include "fuzz/FuzzSupport.h"
#include "game/core/ConfigLoader.h"
#include "game/core/DataManager.h"
#include "game/core/PrefabsManager.h"

namespace {
namespace fs = std::filesystem;
// Runs each input through the start-up loader once per table, with the input standing in for that
// table and the shipped text in the others. The work happens in a scratch copy of the
// configuration folder, and the replaced table is put back after each load. Loaded values are not
// compared with anything, so only a crash or an abort counts as a finding.
const char* kTables[] = {Tamblewick::ConfigLoader::PeopleKey, Tamblewick::ConfigLoader::NameInfoKey,
                         Tamblewick::ConfigLoader::TurnAwardKey, Tamblewick::ConfigLoader::LevelKey,
                         Tamblewick::ConfigLoader::LevelBGKey};

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
// The temporary stream closes at the end of the statement, so the loader sees the complete file.
void Write(const fs::path& p, std::string_view text) {
    std::ofstream(p, std::ios::binary | std::ios::trunc).write(text.data(), static_cast<std::streamsize>(text.size()));
}

// A content folder with the shipped tables, which each input replaces one at a time.
const std::string& Assets() {
    static const std::string folder = [] {
        const std::string f = fuzz::ScratchFolder("tamblewick-fuzz-config");
        fs::create_directories(f + "/" + Tamblewick::PrefabsManager::ConfigPath);
        for (const char* t : kTables) {
            const std::string rel = std::string(Tamblewick::PrefabsManager::ConfigPath) + t + ".json";
            fs::copy_file(std::string(TAMBLEWICK_ASSET_DIR) + "/" + rel, f + "/" + rel);
        }
        return f;
    }();
    return folder;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The folder counts only on the first call, which creates the engine, so this must come before
    // any object is made.
    fuzz::Engine(Assets());
    static std::map<std::string, std::string> shipped;
    // Both components live for the whole process and are loaded into again by every input.
    static Tamblewick::PrefabsManager* catalogue =
        engine::GameObject::Create("Catalogue")->AddComponent<Tamblewick::PrefabsManager>();
    static Tamblewick::DataManager* dataManager =
        engine::GameObject::Create("Data")->AddComponent<Tamblewick::DataManager>();
    for (const char* t : kTables) {
        const fs::path file = fs::path(Assets()) / (std::string(Tamblewick::PrefabsManager::ConfigPath) + t + ".json");
        // Has to be read before the first overwrite, or the shipped text would be lost.
        if (!shipped.count(t)) shipped[t] = Read(file);
        Write(file, fuzz::Text(data, size));
        std::vector<Tamblewick::LevelCfg> levels;
        std::map<int, std::vector<Tamblewick::LevelBGCfg>> themes;
        Tamblewick::ConfigLoader::LoadStartupTables(*catalogue, *dataManager, levels, themes);
        Write(file, shipped[t]);
    }
    return 0;
}
