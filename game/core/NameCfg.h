#pragma once
#include <string>

namespace Tamblewick {

// One name for a computer-controlled character ("Tamblewick/Config/nameInfo").
struct NameCfg {
    int Id = 0;
    std::string Chinese;  // used while the debug switch is on
    std::string English;  // used otherwise
};

}  // namespace Tamblewick
