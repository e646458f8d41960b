#include "engine/content/JsonText.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {

std::string LineAndColumn(std::string_view text, size_t byte) {
    size_t line = 1, column = 1;
    for (size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

bool ParseJsonText(std::string_view text, const std::string& file, nlohmann::json& out) {
    try {
        out = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // The parser reports the byte after the offending one.
        Log::Error(file + ": malformed JSON at " + LineAndColumn(text, e.byte > 0 ? e.byte - 1 : 0) + ": " + e.what());
        return false;
    }
    return true;
}

}  // namespace engine
