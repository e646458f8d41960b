#pragma once
#include <string>

#include <nlohmann/json.hpp>

namespace Tamblewick {

// Writes a template as text that diffs well: groups spread over lines, one line per leaf object.
class TemplateFormatter {
public:
    using Json = nlohmann::ordered_json;
    static std::string Format(const Json& node);
};

}  // namespace Tamblewick
