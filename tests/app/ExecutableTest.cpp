// The executable run as a user runs it: options, exit status and the lines it prints.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <regex>
#include <set>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/storage/KeyValueStore.h"
#include "game/core/PlayerDataEntity.h"
#include "support/TempDir.h"

// POSIX leaves this declaration to the program; Process builds the child's environment from it.
extern char** environ;

namespace {

// The status stays -1 when the process could not be started or waited for.
struct RunResult {
    int status = -1;
    std::string out, err;
    long peakKilobytes = 0;  // the process's peak resident memory
};

// A file that cannot be opened gives an empty string, so a missing output file looks like no
// output.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// One run of the executable. The constructor starts it and Wait collects it, so call Wait once per
// object; the destructor does not wait. Output goes to two files in `dir`, which the next Process
// in the same folder empties, but by then Wait has copied the text into its RunResult.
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
                // Without an '=' find returns npos and substr keeps the whole text, so "DISPLAY"
                // and "DISPLAY=:77" both name DISPLAY.
                const std::string name = change.substr(0, change.find('='));
                // The '=' belongs to the comparison: a change to DISPLAY must not drop a variable
                // whose longer name merely begins that way.
                if (entry.rfind(name + "=", 0) == 0) replaced = true;
            }
            if (!replaced) environment.push_back(entry);
        }
        // A bare name was left out above and is not added here, which removes it from the child's
        // environment.
        for (const std::string& change : env)
            if (change.find('=') != std::string::npos) environment.push_back(change);
        // The launcher, if any, comes first and gets the game's path and arguments as its own. The
        // casts are needed because posix_spawn takes char* const[]; it does not change the
        // strings.
        std::vector<char*> argv;
        for (const std::string& a : launcher) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(const_cast<char*>(TAMBLEWICK_EXE));
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        std::vector<char*> envp;
        // `environment` must not grow after this point, or the pointers taken here would dangle.
        for (std::string& e : environment) envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        // These files are opened in the child before the program is loaded, so a launcher that
        // changes the user still leaves the game able to write to them.
        posix_spawn_file_actions_addopen(&files, 1, out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&files, 2, err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // posix_spawn does not search PATH, so argv[0] must be a path to the launcher or the game.
        // It returns an error number rather than setting errno; pid_ = -1 then makes Wait skip the
        // waiting and report status -1.
        if (posix_spawn(&pid_, argv[0], &files, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&files);
    }
    void Signal(int sig) const { ::kill(pid_, sig); }
    RunResult Wait() {
        RunResult r;
        int raw = 0;
        struct rusage usage {};
        // wait4 rather than waitpid, because it also returns the resource use of this one child,
        // with the peak memory in kilobytes on Linux.
        if (pid_ > 0 && ::wait4(pid_, &raw, 0, &usage) == pid_) {
            // A death by signal becomes 128 plus its number, as in a shell: SIGTERM, 15, gives
            // 143. It thus cannot pass for the statuses 0, 1 and 2 tested here.
            r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
            r.peakKilobytes = usage.ru_maxrss;
        }
        // Read only after the child has ended, so the text is complete.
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
    // The two headless runs share one data folder, so the second starts from what the first left
    // there. In the display cases bare names remove variables: first no display is named at all,
    // then one where no server is expected to answer.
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
        // The added line break makes the message match right up to the end of its line, so extra
        // words after it fail.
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
        // A new folder for each signal: with a shared one the second run would find the first
        // one's profile and be stopped before it stored its own.
        engine::test::TempDir dir;
        const std::string data = dir.path() + "/data";
        Process game(dir, {"--headless", "--seconds", "100000", "--data-dir", data}, {});
        // The profile is stored during start-up; wait until it is there, then stop the run.
        auto stored = [&] {
            // The file is looked for first, because opening a store can create it, as the test of
            // the read-only store does, and the poll must not do the game's work.
            if (!std::filesystem::exists(data + "/prefs.db")) return false;
            auto store = engine::KeyValueStore::Open(data, nullptr);
            return store && store->Has("PlayerData");
        };
        // Polls for up to 400 * 25 ms = 10 s. After that the signal is sent anyway and the checks
        // below decide.
        for (int i = 0; i < 400 && !stored(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
        game.Signal(sig);
        RunResult r = game.Wait();
        // An unhandled signal would show as 143 for SIGTERM or 130 for SIGINT, so 0 means the game
        // ended by itself.
        EXPECT_EQ(r.status, 0) << sig << "\n" << r.err;
        auto store = engine::KeyValueStore::Open(data, nullptr);
        ASSERT_TRUE(store);
        EXPECT_NE(store->GetString("PlayerData").find("\"Skins\""), std::string::npos);
    }
}

// Folder permissions bind only a user other than root: run the game as "nobody" when the tests run as root.
std::vector<std::string> UnprivilegedLauncher() {
    // With an empty launcher the game itself becomes argv[0].
    if (::geteuid() != 0) return {};
    return {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
}

// Counts matches that do not overlap, since each search resumes behind the last match: "aa" is
// found twice in "aaaa". `part` must not be empty, or the search would never move on.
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
        // The inner scope lets go of the store before the permissions change and the game opens
        // it.
        auto store = engine::KeyValueStore::Open(data, nullptr);
        ASSERT_TRUE(store);
        ASSERT_TRUE(store->Set("PlayerData", profile));
    }
    namespace fs = std::filesystem;
    // Mode 755: the other user must be able to pass through this folder to reach the data.
    fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
    // Mode 555 on the folder stops new files in it, and 444 on the database stops changes to the
    // file itself. Both stay readable, which is the state under test.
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
    // Access is given back so that the store can be opened again below, also when the tests do not
    // run as root.
    fs::permissions(data, fs::perms::owner_all);
    fs::permissions(data + "/prefs.db", fs::perms::owner_read | fs::perms::owner_write);
    auto store = engine::KeyValueStore::Open(data, nullptr);
    ASSERT_TRUE(store);
    // Compared as text, so even a rewrite of the same values in another layout would fail.
    EXPECT_EQ(store->GetString("PlayerData"), profile) << "nothing written over the stored profile";
}

// The off-screen driver's swap does nothing; the frames the engine queued there once piled up (2 MB each).
TEST(ExecutableTest, OffscreenFramesKeepMemoryFlat) {
    engine::test::TempDir dir;
    const std::string data = dir.path() + "/data";
    // These drivers let the windowed path run on a machine without a screen or sound.
    const std::vector<std::string> env = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"};
    RunResult first = Process(dir, {"--frames", "100", "--data-dir", data}, env).Wait();
    // Only a start refused with status 1 and a "cannot" message skips the test; any other failure
    // is caught by the assertion below.
    if (first.status == 1 && first.err.find("cannot") != std::string::npos)
        GTEST_SKIP() << "no off-screen GL: " << first.err;
    ASSERT_EQ(first.status, 0) << first.err;
    // The same run with ten times the frames; the short run's peak stands for the fixed costs. The
    // margin is 32 * 1024 KB = 32 MB, while 2 MB kept for each of 900 more frames would add about
    // 1800 MB.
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
    // Names may hold '+' and '-', so "gold+" and "pet-model" are whole names. A value ends at the
    // next blank, and a name that occurs twice keeps its last value.
    static const std::regex pair(R"(([a-z+-]+)=(\S+))");
    for (auto it = std::sregex_iterator(line.begin(), line.end(), pair); it != std::sregex_iterator(); ++it)
        f[(*it)[1]] = (*it)[2];
    return f;
}

}  // namespace

// Every reward for a video that the bot took, as the analytics file must hold it: the event's text, and whether
// the level bucket follows it.
bool VideoWithLevel(const std::string& event) {
    static const std::set<std::string> withLevel = {"穿墙开局", "隐身开局", "隐身复活", "穿墙复活", "下一关"};
    static const std::set<std::string> without = {"双倍金币", "皮肤奖励", "转盘购买", "宝箱钥匙"};
    // An unknown event fails the test but does not end it; it then counts as one without a level
    // bucket.
    EXPECT_TRUE(withLevel.count(event) || without.count(event)) << "unknown video event " << event;
    return withLevel.count(event) > 0;
}

// `key` is the path below the asset folder without its ending. A missing or malformed file makes
// parse throw, which fails the test.
nlohmann::json ShippedTable(const std::string& key) {
    std::ifstream in(std::string(TAMBLEWICK_ASSET_DIR) + "/" + key + ".json");
    return nlohmann::json::parse(in);
}

// An hour of play by the bot through the whole meta-game: the lines it prints add up to the saved profile and
// to the analytics file, and what it bought is worn and follows in play (read off the game, not the bot).
TEST(ExecutableTest, AutoplayForAnHourUsesTheMetaGameAndTheProfileAndAnalyticsHoldWhatItReported) {
    engine::test::TempDir dir;
    const std::string data = dir.path() + "/data";
    RunResult r =
        Process(dir, {"--headless", "--autoplay", "--seed", "11", "--seconds", "3600", "--data-dir", data}, {}).Wait();
    ASSERT_EQ(r.status, 0) << r.err;
    // The substr runs only when the check fails, that is when the text was found; with npos it
    // would throw.
    EXPECT_EQ(r.err.find("error: "), std::string::npos) << r.err.substr(r.err.find("error: "), 300);

    std::map<int, nlohmann::json> skins, pets;
    // The tables need names of their own: before C++23, looping over ShippedTable(...)["PetCfgs"]
    // directly would walk a temporary already destroyed.
    const nlohmann::json skinTable = ShippedTable("Tamblewick/Config/people");
    const nlohmann::json petTable = ShippedTable("Tamblewick/Data/PetCfgData");
    for (const auto& s : skinTable) skins[s["Id"].get<int>()] = s;
    for (const auto& p : petTable["PetCfgs"]) pets[p["Id"].get<int>()] = p;

    std::istringstream out(r.out);
    std::string line;
    std::map<std::string, std::string> start, done;
    // A ledger kept from the output: the starting amounts plus every change. A start with
    // gold=100, a match with gold=20 and a line with gold+=5 make 125, which the saved profile
    // must equal.
    long gold = 0, keys = 0;
    size_t matches = 0, chestBoxes = 0, wheelGrants = 0;
    bool bossWon = false, awardAfterBoss = false;
    std::vector<std::string> videos;  // in the order the bot took them
    std::set<int> ownedSkins, ownedPets;
    int selectedSkin = -1, selectedPet = -1;
    int skinBoughtWorn = 0, petBoughtFollowing = 0;
    int boughtSkin = -1, boughtPet = -1;  // bought with gold and put on, waiting for the next match to show it
    bool petMatch = false;                // the running match is the first with the bought pet
    std::string volume, joystick;
    while (std::getline(out, line)) {
        auto f = Fields(line);
        if (line.rfind("match: ", 0) == 0) {
            ++matches;
            // A match line without this field gives an empty string, and stol throws, so a changed
            // line format fails the test instead of counting as 0.
            gold += std::stol(f["gold"]);
            keys += std::stol(f["keys"]);
            if (f["type"] == "Boss" && f["result"] == "win") bossWon = true;
            // Only an Award match that comes after a won Boss match counts.
            if (bossWon && f["type"] == "Award") awardAfterBoss = true;
            continue;
        }
        if (line.rfind("autoplay: ", 0) != 0) continue;
        // The start line states what the profile already holds, as "gold=" and not "gold+=", so it
        // is added here once and kept from the rules for actions.
        if (line.rfind("autoplay: start ", 0) == 0) {
            start = f;
            gold += std::stol(f["gold"]);
            keys += std::stol(f["keys"]);
            continue;
        }
        // Actions and rewards carry what they brought.
        if (f.count("gold+")) gold += std::stol(f["gold+"]);
        if (f.count("keys+")) keys += std::stol(f["keys+"]);
        if (f.count("video")) videos.push_back(f["video"]);
        // The word after the 10 characters of "autoplay: ": the line "autoplay: buy skin=3
        // price=500" gives "buy". If the word ends the line, find returns npos and substr takes
        // the rest.
        const std::string what = line.substr(10, line.find(' ', 10) - 10);
        if (what == "done") done = f;
        if (what == "chest" && f.count("box")) ++chestBoxes;
        if (what == "wheel" && f.count("slot")) ++wheelGrants;
        if (what == "setting") volume = f["volume"], joystick = f["joystick"];
        if (what == "buy" && f.count("skin")) {
            ownedSkins.insert(std::stoi(f["skin"]));
            // A price of 0 means no gold was spent; such a skin is owned but not awaited in the
            // next match.
            if (std::stoi(f["price"]) > 0) boughtSkin = std::stoi(f["skin"]);
        }
        if (what == "buy" && f.count("pet")) ownedPets.insert(std::stoi(f["pet"])), boughtPet = std::stoi(f["pet"]);
        if (what == "select" && f.count("skin")) selectedSkin = std::stoi(f["skin"]);
        if (what == "select" && f.count("pet")) selectedPet = std::stoi(f["pet"]);
        // A skin won by video counts as owned and also as chosen, so the next "wearing" line must
        // show it.
        if (what == "skin-award" && f.count("video")) {
            ownedSkins.insert(std::stoi(f["skin"]));
            selectedSkin = std::stoi(f["skin"]);
        }
        if (what == "wearing") {
            // The skin and pet the game shows at a match start are the last ones chosen.
            const int skin = std::stoi(f["skin"]), pet = std::stoi(f["pet"]);
            // -1 means that no choice has been seen yet, so there is nothing to compare with.
            if (selectedSkin >= 0) EXPECT_EQ(skin, selectedSkin) << line;
            if (selectedPet >= 0) EXPECT_EQ(pet, selectedPet) << line;
            // at() throws for an id missing from the shipped table, which fails the test as well.
            const nlohmann::json& cfg = skins.at(skin);
            EXPECT_EQ(f["material"], cfg["Name"].get<std::string>()) << line;
            // Builds the expected text from the table: the names Hat and Bag give
            // "Hat(Clone),Bag(Clone)", and an empty list must read "none".
            std::string parts;
            for (const auto& name : cfg["PartModelNames"])
                parts += (parts.empty() ? "" : ",") + name.get<std::string>() + "(Clone)";
            EXPECT_EQ(f["parts"], parts.empty() ? "none" : parts) << line;
            if (pet > 0) {
                // The model is named after the last part of its key: "Pets/Cat" gives
                // "Cat(Clone)". Without a slash npos + 1 wraps to 0 and the whole key is used.
                const std::string key = pets.at(pet)["PetPfb"].get<std::string>();
                EXPECT_EQ(f["pet-model"], key.substr(key.rfind('/') + 1) + "(Clone)") << line;
                EXPECT_EQ(f["pet-follows"], "1") << line;
            }
            // The skin must be bought, chosen and shown. Going back to -1 makes one purchase count
            // once, however many matches it is worn in.
            if (boughtSkin >= 0 && boughtSkin == selectedSkin && skin == boughtSkin) ++skinBoughtWorn, boughtSkin = -1;
            // Set anew by every "wearing" line, so it drops to false when another pet is out. The
            // "pet" line of the same match reads it.
            petMatch = boughtPet >= 0 && boughtPet == selectedPet && pet == boughtPet;
        }
        if (what == "pet" && petMatch) {
            // The bought pet kept up with the player through the match.
            petMatch = false;
            boughtPet = -1;
            // Both figures are needed: a high "near" proves little where "travel" is small.
            // boughtPet is already cleared, so a pet that falls short is not tried again until
            // another purchase.
            if (std::stod(f["travel"]) > 2 && std::stod(f["near"]) >= 0.8) ++petBoughtFollowing;
        }
    }
    // Without these two lines the comparisons below would have nothing to rest on.
    ASSERT_FALSE(start.empty()) << r.out;
    ASSERT_FALSE(done.empty()) << r.out;
    EXPECT_GE(matches, 30u) << r.out;
    EXPECT_EQ(std::to_string(matches), done["matches"]);
    EXPECT_TRUE(bossWon) << r.out;
    EXPECT_TRUE(awardAfterBoss) << r.out;
    EXPECT_GE(chestBoxes, 1u) << r.out;
    EXPECT_GE(wheelGrants, 1u) << r.out;
    EXPECT_GE(skinBoughtWorn, 1) << "a skin bought with gold and worn in the next match\n" << r.out;
    EXPECT_GE(petBoughtFollowing, 1) << "a pet bought and following in the next match\n" << r.out;
    EXPECT_FALSE(joystick.empty()) << "the settings were tried";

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
    // Checked in one direction only: what was reported as gained must be saved, but the profile
    // may hold more, such as what it began with.
    for (int id : ownedSkins)
        EXPECT_NE(std::find(profile.Skins.begin(), profile.Skins.end(), id), profile.Skins.end()) << "skin " << id;
    // Pets is optional and must hold a value before the loop dereferences it.
    ASSERT_TRUE(profile.Pets.has_value());
    for (int id : ownedPets)
        EXPECT_NE(std::find(profile.Pets->begin(), profile.Pets->end(), id), profile.Pets->end()) << "pet " << id;
    if (selectedSkin >= 0) EXPECT_EQ(profile.SkinId, selectedSkin);
    if (selectedPet >= 0) EXPECT_EQ(profile.PetId, selectedPet);
    // The saved numbers are formatted as the output has them and compared as text: 0.5 reads "0.5"
    // as a volume and "0.500" as a joystick size.
    EXPECT_EQ(fmt::format("{:g}", profile.Volume), volume);
    EXPECT_EQ(fmt::format("{:.3f}", profile.JoystickSize), joystick);

    // Every video the bot took is in the analytics file, in the same order, with its texts.
    std::ifstream analytics(data + "/analytics.jsonl");
    std::vector<std::string> sent;
    while (std::getline(analytics, line)) {
        // ordered_json keeps the parameters in file order. Plain json sorts its keys, which would
        // put a bucket such as "7关" before "event" and break the check of the first key.
        const auto e = nlohmann::ordered_json::parse(line);
        if (e["event"] != "VideoAD") continue;
        const auto& params = e["params"];
        ASSERT_FALSE(params.empty()) << line;
        ASSERT_EQ(params.begin().key(), "event") << line;
        const std::string event = params.begin().value().get<std::string>();
        sent.push_back(event);
        if (VideoWithLevel(event)) {
            ASSERT_EQ(params.size(), 2u) << line;
            const auto bucket = std::next(params.begin());
            // Checks the bucket's form only; which level it was is not compared.
            EXPECT_TRUE(std::regex_match(bucket.key(), std::regex("([0-9]+|11-15|16-20|21-30|31--)关"))) << line;
            EXPECT_EQ(bucket.value(), event) << line;
        } else {
            EXPECT_EQ(params.size(), 1u) << line;
        }
    }
    // Compares whole sequences, so a missing, doubled or swapped event fails.
    EXPECT_EQ(sent, videos);
    const std::set<std::string> kinds(videos.begin(), videos.end());
    // Six of the nine kinds that VideoWithLevel knows.
    EXPECT_GE(kinds.size(), 6u) << "most kinds of video reward were taken";
}
