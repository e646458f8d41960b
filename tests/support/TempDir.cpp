/*
 * Makes a uniquely named folder, writes test files into it and deletes it at the end of the
 * object's life.
 */
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace engine::test {

TempDir::TempDir(std::string_view prefix) {
    // An empty TMPDIR counts as unset, since it would otherwise place the folder in the file
    // system's root.
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && base[0] ? base : "/tmp") + "/" + std::string(prefix) + "-XXXXXX";
    // mkdtemp overwrites the six X characters in place, so it needs the string's writable buffer.
    if (!mkdtemp(pattern.data())) {
        ADD_FAILURE() << "cannot create a temporary folder from " << pattern;
        throw std::runtime_error("cannot create a temporary folder from " + pattern);
    }
    path_ = pattern;
}

TempDir::~TempDir() {
    if (path_.empty()) return;
    // The error_code overload reports failure without throwing, which a destructor must not do.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::string TempDir::Write(const std::string& relativePath, std::string_view text) const {
    std::filesystem::path file = std::filesystem::path(path_) / relativePath;
    // A failure here is not reported at once. Without its parent folder the file cannot open, and
    // the stream check below fails the test.
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!out) ADD_FAILURE() << "cannot write " << file.string();
    return file.string();
}

}  // namespace engine::test
