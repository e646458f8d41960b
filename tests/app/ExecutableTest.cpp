// The executable run as a user runs it: options, exit status and the lines it prints.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <regex>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/storage/KeyValueStore.h"
#include "game/core/PlayerDataEntity.h"
#include "support/TempDir.h"

extern char** environ;

namespace {

struct RunResult {
    int status = -1;
    std::string out, err;
    long peakKilobytes = 0;  // the process's peak resident memory
};

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class Process {
public:
    // Starts the game with `args`; `env` entries ("NAME=value", or "NAME" to remove it) change the environment.
    // `launcher` (e.g. a command that changes the user) runs the game with the arguments.
    Process(const engine::test::TempDir& dir, const std::vector<std::string>& args, const std::vector<std::string>& env,
            const std::vector<std::string>& launcher = {})
        : out_(dir.path() + "/stdout"), err_(dir.path() + "/stderr") {
        std::vector<std::string> environment;
        for (char** e = environ; *e; ++e) {
            std::string entry = *e;
            bool replaced = false;
            for (const std::string& change : env) {
                const std::string name = change.substr(0, change.find('='));
                if (entry.rfind(name + "=", 0) == 0) replaced = true;
            }
            if (!replaced) environment.push_back(entry);
        }
        for (const std::string& change : env)
            if (change.find('=') != std::string::npos) environment.push_back(change);
        std::vector<char*> argv;
        for (const std::string& a : launcher) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(const_cast<char*>(TAMBLEWICK_EXE));
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (std::string& e : environment) envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 1, out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&files, 2, err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (posix_spawn(&pid_, argv[0], &files, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&files);
    }
    void Signal(int sig) const { ::kill(pid_, sig); }
    RunResult Wait() {
        RunResult r;
        int raw = 0;
        struct rusage usage {};
        if (pid_ > 0 && ::wait4(pid_, &raw, 0, &usage) == pid_) {
            r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
            r.peakKilobytes = usage.ru_maxrss;
        }
        r.out = ReadFile(out_);
        r.err = ReadFile(err_);
        return r;
    }

private:
    pid_t pid_ = -1;
    std::string out_, err_;
};

struct Case {
    std::vector<std::string> args;
    std::vector<std::string> env;
    int status;
    std::string errLine;  // a line the error output must hold ("" for none expected)
};

TEST(ExecutableTest, OptionsEndWithTheirStatusAndMessage) {
    engine::test::TempDir dir;
    const std::string data = dir.path() + "/data";
    const Case cases[] = {
        {{"--help"}, {}, 0, ""},
        {{"--headless", "--frames", "3", "--data-dir", data}, {}, 0, ""},
        {{"--headless", "--seconds", "0.5", "--seed", "7", "--data-dir", data}, {}, 0, ""},
        {{"--bogus"}, {}, 2, "tamblewick: unknown option --bogus (see --help)"},
        {{"--headless", "--frames", "inf"},
         {},
         2,
         "tamblewick: --frames needs a whole number of 0 or more (see --help)"},
        {{"--headless", "--screenshot", dir.path() + "/s.png", "--frames", "1"},
         {},
         2,
         "tamblewick: --screenshot needs a window: a headless run draws nothing (use SDL_VIDEODRIVER=offscreen for a "
         "window without a screen) (see --help)"},
        {{"--headless", "--asset-dir", dir.path() + "/none"},
         {},
         2,
         "tamblewick: content folder " + dir.path() + "/none: no such folder"},
        {{"--headless", "--data-dir", "/dev/zero"}, {}, 2, "tamblewick: data folder /dev/zero: not a folder"},
        {{"--frames", "1"},
         {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"},
         1,
         "tamblewick: no display found (DISPLAY is not set); run with --headless to play without a window"},
        {{"--frames", "1"},
         {"DISPLAY=:77", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"},
         1,
         "tamblewick: cannot open the display :77 (no display server answers); run with --headless to play without a "
         "window"},
    };
    for (const Case& c : cases) {
        const std::string what = c.args.empty() ? "" : c.args.front() + " ... " + c.args.back();
        RunResult r = Process(dir, c.args, c.env).Wait();
        EXPECT_EQ(r.status, c.status) << what << "\n" << r.err;
        if (!c.errLine.empty()) {
            EXPECT_NE(r.err.find(c.errLine + "\n"), std::string::npos) << what << "\n" << r.err;
        }
        if (c.args.front() == "--help") {
            EXPECT_NE(r.out.find("Usage: tamblewick"), std::string::npos);
        }
    }
    // Nothing is written for a refused run.
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "/s.png"));
}

TEST(ExecutableTest, StopSignalInAHeadlessRunSavesAndExitsCleanly) {
    for (int sig : {SIGTERM, SIGINT}) {
        engine::test::TempDir dir;
        const std::string data = dir.path() + "/data";
        Process game(dir, {"--headless", "--seconds", "100000", "--data-dir", data}, {});
        // The profile is stored during start-up; wait until it is there, then stop the run.
        auto stored = [&] {
            if (!std::filesystem::exists(data + "/prefs.db")) return false;
            auto store = engine::KeyValueStore::Open(data, nullptr);
            return store && store->Has("PlayerData");
        };
        for (int i = 0; i < 400 && !stored(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
        game.Signal(sig);
        RunResult r = game.Wait();
        EXPECT_EQ(r.status, 0) << sig << "\n" << r.err;
        auto store = engine::KeyValueStore::Open(data, nullptr);
        ASSERT_TRUE(store);
        EXPECT_NE(store->GetString("PlayerData").find("\"Skins\""), std::string::npos);
    }
}

// Folder permissions bind only a user other than root: run the game as "nobody" when the tests run as root.
std::vector<std::string> UnprivilegedLauncher() {
    if (::geteuid() != 0) return {};
    return {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
}

size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

TEST(ExecutableTest, AStoreThatCannotBeWrittenIsReadAndTheNoticeShownOnce) {
    if (::geteuid() == 0 && !std::filesystem::exists("/usr/bin/setpriv")) GTEST_SKIP() << "needs setpriv to drop root";
    engine::test::TempDir dir;
    const std::string data = dir.path() + "/data";
    const std::string profile = R"({"Name":"Ann","Gold":777,"Level":5,"Skins":[0,1],"Pets":[]})";
    {
        auto store = engine::KeyValueStore::Open(data, nullptr);
        ASSERT_TRUE(store);
        ASSERT_TRUE(store->Set("PlayerData", profile));
    }
    namespace fs = std::filesystem;
    fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(data + "/prefs.db", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

    RunResult r = Process(dir, {"--headless", "--seconds", "2", "--data-dir", data}, {}, UnprivilegedLauncher()).Wait();
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("can be read but not written"), std::string::npos) << r.err;
    EXPECT_EQ(Count(r.err, "进度无法保存"), 1u) << r.err;
    // Progress 5 is read: the level built is not the first one of a new profile.
    EXPECT_NE(r.err.find("加载关卡预制体："), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("L01_House"), std::string::npos) << r.err;

    // A folder the player may not even read is refused before the run.
    fs::permissions(data, fs::perms::none);
    r = Process(dir, {"--headless", "--frames", "1", "--data-dir", data}, {}, UnprivilegedLauncher()).Wait();
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("tamblewick: data folder " + data + ": no permission to read it\n"), std::string::npos)
        << r.err;
    fs::permissions(data, fs::perms::owner_all);
    fs::permissions(data + "/prefs.db", fs::perms::owner_read | fs::perms::owner_write);
    auto store = engine::KeyValueStore::Open(data, nullptr);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetString("PlayerData"), profile) << "nothing written over the stored profile";
}

// The off-screen driver's swap does nothing; the frames the engine queued there once piled up (2 MB each).
TEST(ExecutableTest, OffscreenFramesKeepMemoryFlat) {
    engine::test::TempDir dir;
    const std::string data = dir.path() + "/data";
    const std::vector<std::string> env = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"};
    RunResult first = Process(dir, {"--frames", "100", "--data-dir", data}, env).Wait();
    if (first.status == 1 && first.err.find("cannot") != std::string::npos)
        GTEST_SKIP() << "no off-screen GL: " << first.err;
    ASSERT_EQ(first.status, 0) << first.err;
    RunResult longer = Process(dir, {"--frames", "1000", "--data-dir", data}, env).Wait();
    ASSERT_EQ(longer.status, 0) << longer.err;
    // 900 more frames may cost a few MB of caches, not hundreds.
    EXPECT_LT(longer.peakKilobytes, first.peakKilobytes + 32 * 1024)
        << "peak " << first.peakKilobytes << " KB after 100 frames, " << longer.peakKilobytes << " KB after 1000";
}

}  // namespace

namespace {

// The figures of one "autoplay:" line: name=value pairs ("gold+=5" gives "gold+" 5).
std::map<std::string, std::string> Fields(const std::string& line) {
    std::map<std::string, std::string> f;
    static const std::regex pair(R"(([a-z+-]+)=(\S+))");
    for (auto it = std::sregex_iterator(line.begin(), line.end(), pair); it != std::sregex_iterator(); ++it)
        f[(*it)[1]] = (*it)[2];
    return f;
}

}  // namespace

TEST(ExecutableTest, AutoplayPlaysThroughBossAndAwardLevelsAndTheProfileHoldsWhatItReported) {
    engine::test::TempDir dir;
    const std::string data = dir.path() + "/data";
    RunResult r =
        Process(dir, {"--headless", "--autoplay", "--seed", "7", "--seconds", "1800", "--data-dir", data}, {}).Wait();
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.find("error: "), std::string::npos) << r.err.substr(r.err.find("error: "), 300);

    std::istringstream out(r.out);
    std::string line;
    std::vector<std::map<std::string, std::string>> matches;
    std::map<std::string, std::string> start, done;
    long gold = 0, keys = 0;
    bool bossWon = false, awardAfterBoss = false;
    while (std::getline(out, line)) {
        auto f = Fields(line);
        if (line.rfind("match: ", 0) == 0) {
            // What each match banked.
            matches.push_back(f);
            gold += std::stol(f["gold"]);
            keys += std::stol(f["keys"]);
            if (f["type"] == "Boss" && f["result"] == "win") bossWon = true;
            if (bossWon && f["type"] == "Award") awardAfterBoss = true;
        } else if (line.rfind("autoplay: start ", 0) == 0) {
            start = f;
            gold += std::stol(f["gold"]);
            keys += std::stol(f["keys"]);
        } else if (line.rfind("autoplay: ", 0) == 0) {
            // Rewards between matches, and what came after the last line.
            gold += std::stol(f["gold+"]);
            keys += std::stol(f["keys+"]);
            if (line.rfind("autoplay: done ", 0) == 0) done = f;
        }
    }
    ASSERT_FALSE(start.empty()) << r.out;
    ASSERT_FALSE(done.empty()) << r.out;
    EXPECT_GE(matches.size(), 15u) << r.out;
    EXPECT_EQ(std::to_string(matches.size()), done["matches"]);
    EXPECT_TRUE(bossWon) << r.out;
    EXPECT_TRUE(awardAfterBoss) << r.out;

    auto store = engine::KeyValueStore::Open(data, nullptr);
    ASSERT_TRUE(store);
    Tamblewick::PlayerDataEntity profile;
    std::vector<std::string> problems;
    ASSERT_TRUE(Tamblewick::PlayerDataEntity::FromJson(store->GetString("PlayerData"), "prefs", profile, problems));
    EXPECT_EQ(profile.Gold, gold) << "the lines add up to the saved gold";
    EXPECT_EQ(profile.Key, keys) << "and keys";
    EXPECT_EQ(std::to_string(profile.Level), done["level"]);
    EXPECT_EQ(std::to_string(profile.Gold), done["gold"]);
    EXPECT_GE(profile.Level, 5) << "past the first boss level";
}
