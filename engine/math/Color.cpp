/*
 * Parses "#" followed by 3, 4, 6 or 8 hex digits into a Color with channels from 0 to 1. Other
 * text returns false and leaves out untouched.
 */
#include "engine/math/Color.h"

namespace engine {

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

bool TryParseHtmlString(const std::string& text, Color& out) {
    if (text.size() < 2 || text[0] != '#') return false;
    std::string hex = text.substr(1);
    for (char c : hex)
        if (HexDigit(c) < 0) return false;
    // Alpha starts at 1 for the forms without an alpha digit.
    float v[4] = {0, 0, 0, 1};
    if (hex.size() == 3 || hex.size() == 4) {
        // Multiplying by 17 doubles the digit: f becomes 15 * 17 = 255, the same as ff.
        for (size_t i = 0; i < hex.size(); ++i) v[i] = HexDigit(hex[i]) * 17 / 255.0f;
    } else if (hex.size() == 6 || hex.size() == 8) {
        for (size_t i = 0; i < hex.size() / 2; ++i)
            v[i] = (HexDigit(hex[2 * i]) * 16 + HexDigit(hex[2 * i + 1])) / 255.0f;
    } else {
        return false;
    }
    out = Color(v[0], v[1], v[2], v[3]);
    return true;
}

}  // namespace engine
