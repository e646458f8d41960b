#pragma once
#include <string>
#include <vector>

namespace Tamblewick {

// One character skin ("Tamblewick/Config/people").
struct PeopleSkinCfg {
    int Id = 0;                               // unique; the profile stores skins by id
    std::string Body;                         // read, not used
    std::string Name;                         // body material and skin picture name
    int Quality = 0;                          // above 1: a good skin handed out as a reward
    int Price = 0;                            // gold; 0 = free, given at start-up
    std::vector<std::string> PartModelNames;  // extra part models (PeopleBodyPart)
    std::vector<int> Parts;                   // EnumBody slot of the part at the same index
};

}  // namespace Tamblewick
