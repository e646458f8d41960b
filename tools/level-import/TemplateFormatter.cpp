/*
 * Prints JSON recursively, spreading objects with non-empty "children", and the array under that
 * key, over several lines, while everything else stays on one line.
 */
#include "tools/level-import/TemplateFormatter.h"

namespace Tamblewick {

using Json = TemplateFormatter::Json;

namespace {
void Print(const Json& v, int indent, bool expandArray, std::string& out) {
    // A group whose children are empty stays on one line too.
    const bool expandObject = v.is_object() && v.contains("children") && !v["children"].empty();
    if (!expandObject && !(expandArray && v.is_array() && !v.empty())) {
        out += v.dump();
        return;
    }
    const std::string pad(indent + 1, ' ');
    if (v.is_array()) {
        out += "[\n";
        for (size_t i = 0; i < v.size(); ++i) {
            out += pad;
            Print(v[i], indent + 1, false, out);
            out += i + 1 < v.size() ? ",\n" : "\n";
        }
        out += std::string(indent, ' ') + "]";
        return;
    }
    out += "{\n";
    size_t i = 0;
    for (auto it = v.begin(); it != v.end(); ++it, ++i) {
        // Dumping the key as a JSON string adds its quotes and escapes. Only the value of
        // "children" may expand as an array, so positions and components stay compact.
        out += pad + Json(it.key()).dump() + ": ";
        Print(it.value(), indent + 1, it.key() == "children", out);
        out += i + 1 < v.size() ? ",\n" : "\n";
    }
    out += std::string(indent, ' ') + "}";
}
}  // namespace

std::string TemplateFormatter::Format(const Json& node) {
    std::string out;
    Print(node, 0, false, out);
    out += "\n";
    return out;
}

}  // namespace Tamblewick
