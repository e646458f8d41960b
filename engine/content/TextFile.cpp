#include "engine/content/TextFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

namespace engine {

bool ReadTextFile(const std::string& path, std::string& out, std::string* error) {
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    std::string text;
    if (in) text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // A folder opens on some systems and then fails to read: bad() catches it.
    if (!in.is_open() || in.bad()) {
        if (error) *error = path + ": cannot be read: " + (errno ? std::strerror(errno) : "read error");
        return false;
    }
    out = std::move(text);
    return true;
}

}  // namespace engine
