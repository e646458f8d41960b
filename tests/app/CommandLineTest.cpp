/*
 * Checks ParseCommandLine by its results: an accepted line returns no exit and fills the
 * CommandLine, a refused one returns status 2 with a message, and a help request returns status 0.
 * Cases go through Parse, which adds the program name, or through ParseWithAssets, which also puts
 * a usable content folder in front. Each test gets a fresh fixture and so its own two temporary
 * folders.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "app/CommandLine.h"
#include "support/TempDir.h"

namespace Tamblewick {
namespace {

// Takes the arguments by value because it puts the program name at index 0, where main would find
// it.
std::optional<CommandLineExit> Parse(std::vector<const char*> args, CommandLine& out) {
    args.insert(args.begin(), "tamblewick");
    return ParseCommandLine(static_cast<int>(args.size()), args.data(), out);
}

class CommandLineTest : public ::testing::Test {
protected:
    // An empty content folder is refused, as UnusableFoldersAreNamed shows, so one small file goes
    // in.
    void SetUp() override { assets_.Write("Scenes/Loading.json", "{}"); }
    // Options with a usable content folder in front, so each case is about its own options only.
    std::optional<CommandLineExit> ParseWithAssets(std::vector<const char*> args, CommandLine& out) {
        args.insert(args.begin(), {"--asset-dir", assets_.path().c_str()});
        return Parse(std::move(args), out);
    }
    engine::test::TempDir assets_;
    engine::test::TempDir data_;
};

TEST_F(CommandLineTest, GoodOptionsSetTheRun) {
    CommandLine cl;
    // Two levels that do not exist yet: a missing data folder is accepted, while a missing content
    // folder is not.
    const std::string data = data_.path() + "/new/folder";
    // The seed is 2^64 - 1, the largest a 64-bit unsigned number holds; one more is among the bad
    // cases below.
    ASSERT_FALSE(ParseWithAssets({"--headless", "--seed", "18446744073709551615", "--frames", "10", "--seconds", "2.5",
                                  "--data-dir", data.c_str()},
                                 cl));
    EXPECT_TRUE(cl.options.headless);
    // The one option must reach both the run's options and the game's configuration.
    EXPECT_TRUE(cl.config.headless);
    EXPECT_EQ(cl.config.seed, 18446744073709551615ull);
    EXPECT_EQ(cl.options.frames, 10);
    EXPECT_DOUBLE_EQ(cl.options.seconds, 2.5);
    EXPECT_EQ(cl.config.dataDir, data);
    EXPECT_EQ(cl.config.assetDir, assets_.path());

    CommandLine windowed;
    // Zero is the lowest time allowed, and the screenshot passes because --headless is absent.
    ASSERT_FALSE(ParseWithAssets({"--screenshot", "s.png", "--seconds", "0"}, windowed));
    EXPECT_EQ(windowed.options.screenshot, "s.png");
    // The demo needs no content at all.
    CommandLine demo;
    ASSERT_FALSE(Parse({"--demo", "--asset-dir", "no-such-folder"}, demo));
    EXPECT_TRUE(demo.options.demo);
}

// The message is written without the "tamblewick: " prefix, which the loop adds.
struct BadCase {
    std::vector<const char*> args;
    const char* message;
};

TEST_F(CommandLineTest, BadOptionsAreRefusedWithStatus2) {
    // The number cases cover a sign, a fraction, an exponent, a word and values past the range.
    // "+5" is refused although its value would be valid, and 1e999 overflows a double, so it is
    // not finite. /dev/zero exists but is a device.
    const BadCase cases[] = {
        {{"--bogus"}, "unknown option --bogus (see --help)"},
        {{"--seed"}, "--seed needs a value (see --help)"},
        {{"--seed", "-1"}, "--seed needs a whole number of 0 or more (see --help)"},
        {{"--seed", "2.7"}, "--seed needs a whole number of 0 or more (see --help)"},
        {{"--seed", "1e30"}, "--seed needs a whole number of 0 or more (see --help)"},
        {{"--seed", "18446744073709551616"}, "--seed needs a whole number of 0 or more (see --help)"},
        {{"--frames", "x"}, "--frames needs a whole number of 0 or more (see --help)"},
        {{"--frames", "inf"}, "--frames needs a whole number of 0 or more (see --help)"},
        {{"--frames", "99999999999999999999"}, "--frames needs a whole number of 0 or more (see --help)"},
        {{"--frames", "+5"}, "--frames needs a whole number of 0 or more (see --help)"},
        {{"--seconds", "nan"}, "--seconds needs a finite number of 0 or more (see --help)"},
        {{"--seconds", "1e999"}, "--seconds needs a finite number of 0 or more (see --help)"},
        {{"--seconds", "-0.5"}, "--seconds needs a finite number of 0 or more (see --help)"},
        {{"--data-dir", ""}, "--data-dir needs a value (see --help)"},
        {{"--screenshot"}, "--screenshot needs a value (see --help)"},
        {{"--headless", "--screenshot", "s.png"},
         "--screenshot needs a window: a headless run draws nothing (use SDL_VIDEODRIVER=offscreen for a window "
         "without a screen) (see --help)"},
        {{"--data-dir", "/dev/zero"}, "data folder /dev/zero: not a folder"},
    };
    for (const BadCase& c : cases) {
        CommandLine cl;
        auto exit = ParseWithAssets(c.args, cl);
        // Stops the test before an empty result is dereferenced.
        ASSERT_TRUE(exit) << c.message;
        EXPECT_EQ(exit->status, 2) << c.message;
        EXPECT_EQ(exit->message, std::string("tamblewick: ") + c.message);
    }
}

TEST_F(CommandLineTest, UnusableFoldersAreNamed) {
    const std::string file = data_.Write("plain-file", "x");
    const std::string missing = data_.path() + "/missing";
    const std::string empty = data_.path() + "/empty";
    // A path below a plain file can never be created, which gives the system's "Not a directory".
    const std::string below = file + "/below";
    std::filesystem::create_directories(empty);
    // The argument lists hold bare pointers into the strings above, so those must outlive the
    // loop.
    const std::pair<std::vector<const char*>, std::string> cases[] = {
        {{"--asset-dir", missing.c_str()}, "content folder " + missing + ": no such folder"},
        {{"--asset-dir", empty.c_str()}, "content folder " + empty + ": the folder is empty"},
        {{"--asset-dir", assets_.path().c_str(), "--data-dir", file.c_str()}, "data folder " + file + ": not a folder"},
        {{"--asset-dir", assets_.path().c_str(), "--data-dir", below.c_str()},
         "data folder " + below + ": cannot create it: Not a directory"},
    };
    for (const auto& [args, message] : cases) {
        CommandLine cl;
        // Parse and not ParseWithAssets, since the cases bring their own --asset-dir.
        auto exit = Parse(args, cl);
        ASSERT_TRUE(exit) << message;
        EXPECT_EQ(exit->status, 2);
        EXPECT_EQ(exit->message, "tamblewick: " + message);
    }
}

TEST_F(CommandLineTest, HelpEndsWithStatus0) {
    CommandLine cl;
    // Help comes after another option and without an --asset-dir, and still ends the parse with
    // status 0.
    auto exit = Parse({"--headless", "--help"}, cl);
    ASSERT_TRUE(exit);
    EXPECT_EQ(exit->status, 0);
    EXPECT_NE(exit->message.find("--asset-dir"), std::string::npos);
}

}  // namespace
}  // namespace Tamblewick
