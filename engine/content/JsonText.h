#pragma once
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace engine {

// Parses JSON text; on malformed input logs one error line "<file>: malformed JSON at line L, column C: ..."
// and returns false, leaving `out` untouched. Never throws.
bool ParseJsonText(std::string_view text, const std::string& file, nlohmann::json& out);

// "line L, column C" of a byte offset in text (both counted from 1).
std::string LineAndColumn(std::string_view text, size_t byte);

}  // namespace engine
