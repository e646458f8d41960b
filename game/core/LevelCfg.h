#pragma once
#include <string>

namespace Tamblewick {

// One level of "Tamblewick/Config/level"; list position p holds Id p + 1.
struct LevelCfg {
    int Id = 0;              // 1-based level number
    std::string Name;        // template "Tamblewick/Prefabs/Level/" + Name
    std::string Title;       // always "第" + Id + "关" after loading, whatever the file says
    int WaterNum = 0;        // water spots kept on the first pass through the list
    int DoorNum = 0;         // doors kept active, chosen at random
    int GoldNum = 0;         // coins kept; 0 none, at least the template's count keeps all
    int GoldBrickNum = 0;    // bricks kept, same rule
    int angle = 0;           // turn about the vertical axis [Units: degrees]
    std::string Foundation;  // base model "Tamblewick/Prefabs/LevelBG/Foundation/" + Foundation
    int Order = 0;           // set when chosen: the level's place in the player's progress
};

}  // namespace Tamblewick
