#pragma once
#include <string>
#include <string_view>

namespace engine::test {

// A fresh folder under $TMPDIR (or /tmp), removed with everything in it when the object goes.
// Tests fill it with small asset files (templates, scenes) or use it as a data folder. When the folder cannot
// be made the test fails and the constructor throws, so no test writes beside an empty path.
class TempDir {
public:
    explicit TempDir(std::string_view prefix = "tamblewick-test");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    // The full path of `name` inside the folder.
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }
    // Writes `text` to `relativePath` under the folder, creating parent folders; returns the full path.
    std::string Write(const std::string& relativePath, std::string_view text) const;

private:
    std::string path_;
};

}  // namespace engine::test
