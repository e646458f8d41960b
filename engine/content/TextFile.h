#pragma once
#include <string>

namespace engine {

// Reads a whole file into `out` (bytes as they are). False when it cannot be opened or read; `error`
// (when not null) then gets "<path>: cannot be read: <reason>". `out` is only changed on success.
bool ReadTextFile(const std::string& path, std::string& out, std::string* error = nullptr);

}  // namespace engine
