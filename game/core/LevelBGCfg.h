#pragma once
#include <string>

namespace Tamblewick {

// One level theme of "Tamblewick/Config/levelBG".
struct LevelBGCfg {
    int Id = 0;
    int LevelType = 0;     // group key: 0 ordinary levels, -1 boss levels
    std::string WallM;     // "wall,floor,door" material names; an empty name picks a random one
    std::string LevelM;    // background material "Tamblewick/Materials/LevelBG/" + LevelM
    std::string FogColor;  // RRGGBB or RRGGBBAA, no leading "#"
};

}  // namespace Tamblewick
