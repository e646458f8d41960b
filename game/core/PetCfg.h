#pragma once
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class Material;
class Sprite;
}  // namespace engine

namespace Tamblewick {

// One pet of the pet list asset (PetCfgData).
struct PetCfg {
    int Id = 0;                                  // 0 or below means no pet
    engine::Ref<engine::GameObject> PetPfb;      // model template
    std::shared_ptr<engine::Material> Material;  // the model's first renderer takes it
    std::shared_ptr<engine::Sprite> Sprite;      // shop picture; null until the pet picture set exists
    std::string SpriteName;                      // name of the picture in the pet picture set
    int Price = 0;                               // gold; -1 = obtained by watching a video
};

}  // namespace Tamblewick
