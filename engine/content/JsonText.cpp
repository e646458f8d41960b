#include "engine/content/JsonText.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {

namespace {
// The library's own document builder, but every failure (syntax, a number beyond the double range, ...)
// keeps its place instead of leaving as an exception that has lost it.
class PlaceKeepingBuilder : public nlohmann::detail::json_sax_dom_parser<nlohmann::json> {
public:
    explicit PlaceKeepingBuilder(nlohmann::json& root) : json_sax_dom_parser(root, false) {}
    template <class Exception>
    bool parse_error(std::size_t position, const std::string& token, const Exception& e) {
        // The first failure is the one to report; the parser may add one for the end it then cannot reach.
        if (failed) return false;
        failed = true;
        // The parser stands one byte past a syntax error, and past the whole of a number beyond the double
        // range (406): point at the offending byte, or at the number's start.
        const std::size_t back = e.id == 406 ? std::max<std::size_t>(1, token.size()) : 1;
        byte = position >= back ? position - back : 0;
        message = e.what();
        return false;
    }
    bool failed = false;
    std::size_t byte = 0;
    std::string message;
};
}  // namespace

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
    nlohmann::json parsed;
    PlaceKeepingBuilder builder(parsed);
    bool ok = false;
    try {
        ok = nlohmann::json::sax_parse(text, &builder) && !builder.failed;
    } catch (const std::exception& e) {
        // Not expected with the builder above; never let one escape a loader.
        Log::Error(file + ": malformed JSON: " + e.what());
        return false;
    }
    if (!ok) {
        Log::Error(file + ": malformed JSON at " + LineAndColumn(text, builder.byte) + ": " + builder.message);
        return false;
    }
    out = std::move(parsed);
    return true;
}

}  // namespace engine
