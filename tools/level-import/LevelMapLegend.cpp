/*
 * Turns a map character into error text: printable ASCII in quotes, anything else as its hex byte.
 */
#include "tools/level-import/LevelMapLegend.h"

#include <cstdio>

namespace Tamblewick::MapLegend {

std::string Shown(char c) {
    if (c >= 32 && c < 127) return std::string("'") + c + "'";
    char buf[16];
    std::snprintf(buf, sizeof buf, "byte 0x%02X", static_cast<unsigned char>(c));
    return buf;
}

}  // namespace Tamblewick::MapLegend
