#pragma once
#include <string>

namespace engine {

// Whether a window can be opened here; fills why not (for the one-line message of the executable).
bool DisplayAvailable(std::string* why);

}  // namespace engine
