#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/core/PetCfg.h"

namespace Tamblewick {

// The pet list asset set on the data manager in the scene. `engine::Resources::Load<PetCfgData>(key)`
// reads `<key>.json`:
//   {"PetCfgs": [{"Id": 1, "PetPfb": "template key", "Material": "material key",
//                 "Sprite": "picture key, or a name in the pet picture set", "Price": 500}]}
// A record whose template or material cannot be loaded fails the whole asset (one error line naming the
// file and the record), like a malformed table.
struct PetCfgData {
    // Atlas holding the pet pictures by name (a "Sprite" value without '/').
    static constexpr const char* PetAtlasKey = "Tamblewick/Sprites/Pet";

    std::vector<PetCfg> PetCfgs;

    static std::shared_ptr<PetCfgData> FromJsonText(const std::string& text, const std::string& file);
};

}  // namespace Tamblewick
