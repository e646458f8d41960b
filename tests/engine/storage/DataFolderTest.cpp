/*
 * Checks how the data folder is chosen from the environment and how a folder is created on demand.
 * The first test feeds a table of environment settings to DefaultDataFolder, with ScopedEnv
 * putting the process environment back after each row. The other two call EnsureFolder on paths
 * inside a temporary directory and judge it by its result, by what is on disk and by the error
 * text.
 */
#include "engine/storage/DataFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "support/TempDir.h"

namespace engine {
namespace {

// Sets or unsets one environment variable for a scope, then restores it.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied before the change below, because setenv and unsetenv may
        // invalidate the pointer getenv returned. A variable that was unset leaves old_ without a
        // value, which the destructor tells apart from one set to an empty string.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Only the pointer is kept, so the name must outlive this object, as a string literal does.
    const char* name_;
    std::optional<std::string> old_;
};

struct DefaultFolderCase {
    const char* name;
    const char* xdgDataHome;  // null: unset
    const char* home;         // null: unset
    const char* expected;
};

TEST(DataFolderTest, DefaultFollowsXdgThenHomeThenWorkingFolder) {
    const DefaultFolderCase cases[] = {
        {"xdg set", "/var/xdg", "/home/p", "/var/xdg/tamblewick"},
        {"xdg unset", nullptr, "/home/p", "/home/p/.local/share/tamblewick"},
        {"xdg empty", "", "/home/p", "/home/p/.local/share/tamblewick"},
        {"xdg relative is ignored", "rel/xdg", "/home/p", "/home/p/.local/share/tamblewick"},
        {"neither set", nullptr, nullptr, "./tamblewick-data"},
        {"home empty", nullptr, "", "./tamblewick-data"},
    };
    for (const DefaultFolderCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEnv xdg("XDG_DATA_HOME", c.xdgDataHome);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(DefaultDataFolder("tamblewick"), c.expected);
    }
}

TEST(DataFolderTest, EnsureFolderCreatesParentsAndAcceptsAnExistingFolder) {
    test::TempDir temp;
    const std::string nested = temp / "x/y/z";
    std::string error;
    EXPECT_TRUE(EnsureFolder(nested, &error)) << error;
    EXPECT_TRUE(std::filesystem::is_directory(nested));
    EXPECT_TRUE(EnsureFolder(nested, &error)) << error;
    EXPECT_TRUE(EnsureFolder(temp.path(), nullptr));
}

TEST(DataFolderTest, EnsureFolderRefusesFilesAndEmptyPaths) {
    test::TempDir temp;
    std::ofstream(temp / "file") << "x";
    std::string error;
    EXPECT_FALSE(EnsureFolder(temp / "file", &error));
    EXPECT_NE(error.find(temp / "file"), std::string::npos) << error;
    EXPECT_NE(error.find("not a folder"), std::string::npos) << error;
    // A regular file stands where a parent folder is needed, so creation must fail and the error
    // must carry the whole path asked for.
    EXPECT_FALSE(EnsureFolder(temp / "file/sub", &error));
    EXPECT_NE(error.find(temp / "file/sub"), std::string::npos) << error;
    EXPECT_FALSE(EnsureFolder("", &error));
    EXPECT_NE(error.find("no path"), std::string::npos) << error;
    EXPECT_FALSE(EnsureFolder("", nullptr));
}

}  // namespace
}  // namespace engine
