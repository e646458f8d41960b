#include <gtest/gtest.h>

#include <vector>

#include "app/CommandLine.h"

namespace Tamblewick {
namespace {

std::optional<CommandLineExit> Parse(std::vector<const char*> args, CommandLine& out) {
    args.insert(args.begin(), "tamblewick");
    return ParseCommandLine(static_cast<int>(args.size()), args.data(), out);
}

TEST(CommandLineTest, GoodOptionsSetTheRun) {
    CommandLine cl;
    ASSERT_FALSE(Parse({"--headless", "--seed", "42", "--frames", "10", "--seconds", "2.5", "--data-dir", "d",
                        "--screenshot", "s.png", "--asset-dir", "a"},
                       cl));
    EXPECT_TRUE(cl.options.headless);
    EXPECT_TRUE(cl.config.headless);
    EXPECT_EQ(cl.config.seed, 42u);
    EXPECT_EQ(cl.options.frames, 10);
    EXPECT_DOUBLE_EQ(cl.options.seconds, 2.5);
    EXPECT_EQ(cl.config.dataDir, "d");
    EXPECT_EQ(cl.options.screenshot, "s.png");
    EXPECT_EQ(cl.config.assetDir, "a");
}

struct BadCase {
    std::vector<const char*> args;
    const char* message;
};

TEST(CommandLineTest, BadOptionsAreRefusedWithStatus2) {
    const BadCase cases[] = {
        {{"--bogus"}, "tamblewick: unknown option --bogus (see --help)"},
        {{"--seed"}, "tamblewick: --seed needs a number of 0 or more (see --help)"},
        {{"--seed", "-1"}, "tamblewick: --seed needs a number of 0 or more (see --help)"},
        {{"--frames", "x"}, "tamblewick: --frames needs a number of 0 or more (see --help)"},
        {{"--data-dir", ""}, "tamblewick: --data-dir needs a value (see --help)"},
        {{"--screenshot"}, "tamblewick: --screenshot needs a value (see --help)"},
    };
    for (const BadCase& c : cases) {
        CommandLine cl;
        auto exit = Parse(c.args, cl);
        ASSERT_TRUE(exit) << c.message;
        EXPECT_EQ(exit->status, 2) << c.message;
        EXPECT_EQ(exit->message, c.message);
    }
}

TEST(CommandLineTest, HelpEndsWithStatus0) {
    CommandLine cl;
    auto exit = Parse({"--headless", "--help"}, cl);
    ASSERT_TRUE(exit);
    EXPECT_EQ(exit->status, 0);
    EXPECT_NE(exit->message.find("--asset-dir"), std::string::npos);
}

}  // namespace
}  // namespace Tamblewick
