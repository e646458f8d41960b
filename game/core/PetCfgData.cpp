/*
 * Turns the JSON pet list into a PetCfgData whose templates, materials and pictures are already
 * loaded. A loader registered during static initialization reads the file text and passes it to
 * FromJsonText, which fills one PetCfg per record. The first bad record makes the whole load
 * return null, while a picture that cannot be found only leaves Sprite null.
 */
#include "game/core/PetCfgData.h"

#include <nlohmann/json.hpp>

#include "engine/content/JsonText.h"
#include "engine/content/Resources.h"
#include "engine/content/TextFile.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "game/core/JsonRecordReader.h"

namespace Tamblewick {

namespace {
std::shared_ptr<engine::Sprite> FindPetSprite(const std::string& value) {
    // A slash marks a resource key of its own; any other value is looked up by name in the pet
    // atlas. Existence is asked first in both cases, so an absent picture gives null without a
    // load being tried.
    if (value.find('/') != std::string::npos)
        return engine::Resources::Exists(value, ".png") ? engine::Resources::Load<engine::Sprite>(value) : nullptr;
    if (!engine::Resources::Exists(PetCfgData::PetAtlasKey, ".atlas.json")) return nullptr;
    auto atlas = engine::Resources::Load<engine::SpriteAtlas>(PetCfgData::PetAtlasKey);
    return atlas ? atlas->GetSprite(value) : nullptr;
}

// The constant exists for its initializer, which registers the loader before the program asks for
// the asset; its value carries no information.
const bool kPetCfgDataLoader = [] {
    engine::Resources::RegisterLoader<PetCfgData>({".json"}, [](const std::string& path, const std::string&) {
        std::string text, error;
        if (!engine::ReadTextFile(path, text, &error)) {
            engine::Log::Error(error);
            return std::shared_ptr<PetCfgData>();
        }
        return PetCfgData::FromJsonText(text, path);
    });
    return true;
}();
}  // namespace

std::shared_ptr<PetCfgData> PetCfgData::FromJsonText(const std::string& text, const std::string& file) {
    nlohmann::json j;
    if (!engine::ParseJsonText(text, file, j)) return nullptr;
    // The order matters: contains must succeed before the bracket access, because operator[] on a
    // non-const object inserts a missing key.
    if (!j.is_object() || !j.contains("PetCfgs") || !j["PetCfgs"].is_array()) {
        engine::Log::Error(file + ": must be an object with a list \"PetCfgs\"");
        return nullptr;
    }
    auto data = std::make_shared<PetCfgData>();
    const auto& records = j["PetCfgs"];
    for (size_t i = 0; i < records.size(); ++i) {
        const std::string where = file + ": PetCfgs[" + std::to_string(i) + "]";
        // The reader keeps a reference to the record, so j has to outlive it.
        JsonRecordReader r(records[i]);
        PetCfg pet;
        std::string pfbKey, materialKey;
        r.Int("Id", pet.Id);
        r.Int("Price", pet.Price);
        r.String("PetPfb", pfbKey);
        r.String("Material", materialKey);
        r.String("Sprite", pet.SpriteName);
        // One check after all the reads is enough, because the reader remembers the first problem
        // and skips the bad member.
        if (!r.ok()) {
            engine::Log::Error(where + ": " + r.problem());
            return nullptr;
        }
        // Checked before loading so a missing file gives this one line, naming the record.
        if (!pfbKey.empty()) {
            if (!engine::Resources::Exists(pfbKey)) {
                engine::Log::Error(where + ": model template \"" + pfbKey + "\" not found");
                return nullptr;
            }
            pet.PetPfb = engine::Resources::LoadPrefab(pfbKey);
            if (!pet.PetPfb) return nullptr;
        }
        // An empty key is allowed and leaves Material null, just as an empty template key leaves
        // PetPfb empty.
        if (!materialKey.empty()) {
            if (!engine::Resources::Exists(materialKey, ".mat.json")) {
                engine::Log::Error(where + ": material \"" + materialKey + "\" not found");
                return nullptr;
            }
            pet.Material = engine::Resources::Load<engine::Material>(materialKey);
        }
        // Must run before the name is shortened below, because the lookup needs the full key with
        // its slashes.
        pet.Sprite = FindPetSprite(pet.SpriteName);
        const size_t slash = pet.SpriteName.find_last_of('/');
        // Keeps only the last segment, so "Pictures/Pets/Cat" becomes "Cat"; a name without a
        // slash stays as it is.
        if (slash != std::string::npos) pet.SpriteName = pet.SpriteName.substr(slash + 1);
        data->PetCfgs.push_back(std::move(pet));
    }
    return data;
}

}  // namespace Tamblewick
