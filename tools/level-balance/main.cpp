// Plays headless matches on every shipped level (or one), for each side and seeker count, and judges their
// balance: on every level the player's side must win some matches and lose some, neither side may win more
// than 85% of them, and every match must end within the level time. Boss levels are played as the game plays
// them, the player hiding from the one boss; the award level is reached as in play, by winning the first boss
// level, and judged on its first match. Exits 1 when a rule breaks, 2 on a usage error.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/JsonText.h"
#include "engine/content/TextFile.h"

#include "tools/level-balance/BalanceTable.h"
#include "tools/level-balance/MatchRecord.h"

extern char** environ;

namespace {

using Tamblewick::BalanceTable;
using Tamblewick::MatchRecord;

constexpr double kRunSlack = 15;       // [s] of game time past the level time before a run counts as frozen
constexpr int kBossTriesToAward = 10;  // boss matches a run may take to reach the award level

struct Options {
    int seeds = 20;
    long firstSeed = 1;
    std::optional<int> level;  // -1: the award level
    int jobs = 0;
    double maxWin = 0.85;
    bool endsOnly = false;
    std::string assetDir = TAMBLEWICK_ASSET_DIR;
};

struct Job {
    BalanceTable::Asked asked;
    long seed = 0;
    int startLevel = 0;  // the level the run starts on (the award level comes after a boss level)
    double seconds = 0;  // [s] of game time the run may take
    std::optional<MatchRecord> played;
    std::string missing;
};

int Usage(const std::string& problem) {
    if (!problem.empty()) std::fprintf(stderr, "level-balance: %s\n", problem.c_str());
    std::fprintf(stderr,
                 "usage: level-balance [--seeds N] [--first-seed S] [--level I|award] [--jobs J] [--max-win F]\n"
                 "                     [--ends-only] [--asset-dir DIR]\n"
                 "  --seeds N       matches per level, side and seeker count (default 20)\n"
                 "  --first-seed S  seed of the first of them (default 1)\n"
                 "  --level I       only level index I (0 is the first level), or the award level\n"
                 "  --jobs J        matches played at once (default: the number of cores)\n"
                 "  --max-win F     share of a level's matches that one side may win at most (default 0.85)\n"
                 "  --ends-only     judge only that every match ends within the level time\n"
                 "  --asset-dir DIR the content the game plays (default: the shipped content)\n");
    return 2;
}

bool Whole(const char* s, long& out) {
    if (!*s) return false;
    char* end = nullptr;
    out = std::strtol(s, &end, 10);
    return !*end;
}

// Empty when the options are sound, else the problem.
std::string ParseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (name == "--help") return "help";
        if (name == "--ends-only") {
            o.endsOnly = true;
            continue;
        }
        if (i + 1 >= argc) return name.rfind("--", 0) == 0 ? name + " needs a value" : "unknown argument " + name;
        const char* v = argv[++i];
        long n = 0;
        if (name == "--seeds") {
            if (!Whole(v, n) || n < 1 || n > 100000) return "--seeds needs a whole number of 1 or more";
            o.seeds = static_cast<int>(n);
        } else if (name == "--first-seed") {
            if (!Whole(v, n) || n < 0 || n > 1000000000) return "--first-seed needs a whole number of 0 or more";
            o.firstSeed = n;
        } else if (name == "--level") {
            if (std::string(v) == "award") o.level = -1;
            else if (Whole(v, n) && n >= 0 && n <= 1000000) o.level = static_cast<int>(n);
            else return "--level needs a level index of 0 or more, or award";
        } else if (name == "--jobs") {
            if (!Whole(v, n) || n < 1 || n > 256) return "--jobs needs a whole number from 1 to 256";
            o.jobs = static_cast<int>(n);
        } else if (name == "--max-win") {
            char* end = nullptr;
            o.maxWin = std::strtod(v, &end);
            if (!*v || *end || !(o.maxWin >= 0 && o.maxWin <= 1)) return "--max-win needs a number from 0 to 1";
        } else if (name == "--asset-dir") {
            o.assetDir = v;
        } else {
            return "unknown option " + name;
        }
    }
    return {};
}

struct Content {
    int levels = 0;        // level records: the first pass plays index I on record I
    int bossEvery = 0;     // index I is a boss level when I + 1 is a multiple of it
    double levelTime = 0;  // [s]
    double awardTime = 0;  // [s]
};

// The document at `path`, or nothing after an error line naming the file and the problem.
std::optional<nlohmann::json> ReadJson(const std::filesystem::path& path) {
    std::string text, error;
    nlohmann::json doc;
    if (!engine::ReadTextFile(path.string(), text, &error)) {
        std::fprintf(stderr, "level-balance: %s\n", error.c_str());
        return std::nullopt;
    }
    if (!engine::ParseJsonText(text, path.string(), doc)) return std::nullopt;
    return doc;
}

std::optional<Content> ReadContent(const std::string& assetDir) {
    namespace fs = std::filesystem;
    // The values the game plays with: the data manager's template.
    const fs::path tunables = fs::path(assetDir) / "Tamblewick/Prefabs/Managers/DataManager.json";
    const fs::path records = fs::path(assetDir) / "Tamblewick/Config/level.json";
    const std::optional<nlohmann::json> root = ReadJson(tunables), rj = ReadJson(records);
    if (!root || !rj) return std::nullopt;
    Content c;
    try {
        const nlohmann::json* found = nullptr;
        for (const auto& comp : root->at("components"))
            if (comp.value("type", "") == "DataManager") found = &comp;
        if (!found) throw std::runtime_error("has no DataManager component");
        c.levelTime = found->at("LevelTime").get<double>();
        c.awardTime = found->at("AwardLevelTime").get<double>();
        c.bossEvery = found->at("BossLevel").get<int>();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "level-balance: %s: %s\n", tunables.string().c_str(), e.what());
        return std::nullopt;
    }
    if (!rj->is_array() || rj->empty()) {
        std::fprintf(stderr, "level-balance: %s: holds no level records\n", records.string().c_str());
        return std::nullopt;
    }
    c.levels = static_cast<int>(rj->size());
    return c;
}

// Runs the game for one job and keeps the first match line it is after: the first of the run, or on the
// award level the first award match. The run is stopped as soon as that line came.
void Play(const std::string& game, const Options& o, Job& job) {
    namespace fs = std::filesystem;
    std::string dirTemplate = (fs::temp_directory_path() / "level-balance.XXXXXX").string();
    if (!mkdtemp(dirTemplate.data())) {
        job.missing = "no folder for the profile";
        return;
    }
    const std::string dir = dirTemplate;
    std::vector<std::string> args = {game,          "--headless",
                                     "--seed",      std::to_string(job.seed),
                                     "--start",     job.asked.side,
                                     "--seekers",   std::to_string(job.asked.seekers),
                                     "--level",     std::to_string(job.startLevel),
                                     "--seconds",   std::to_string(job.seconds),
                                     "--data-dir",  dir,
                                     "--asset-dir", o.assetDir};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) {
        job.missing = "no pipe to the game";
        fs::remove_all(dir);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, game.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        job.missing = "the game could not be started";
        fs::remove_all(dir);
        return;
    }
    const bool award = job.asked.level < 0;
    std::string pending;
    char buf[4096];
    ssize_t n = 0;
    while (!job.played && (n = read(out[0], buf, sizeof buf)) > 0) {
        pending.append(buf, static_cast<size_t>(n));
        size_t eol;
        while (!job.played && (eol = pending.find('\n')) != std::string::npos) {
            const std::string line = pending.substr(0, eol);
            pending.erase(0, eol + 1);
            std::optional<MatchRecord> m = MatchRecord::Parse(line);
            if (m && (!award || m->type == "Award")) job.played = m;
        }
    }
    if (job.played) kill(pid, SIGTERM);
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    fs::remove_all(dir);
    if (!job.played)
        job.missing =
            award ? "a run did not reach the award level within " + std::to_string(kBossTriesToAward) + " boss matches"
                  : "a match did not end within the level time";
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (const std::string problem = ParseOptions(argc, argv, o); !problem.empty())
        return Usage(problem == "help" ? "" : problem);
    const std::optional<Content> content = ReadContent(o.assetDir);
    if (!content) return 2;
    if (o.jobs <= 0) o.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::error_code ec;
    const std::string game =
        (std::filesystem::read_symlink("/proc/self/exe", ec).parent_path() / "tamblewick").string();
    if (ec || access(game.c_str(), X_OK) != 0) {
        std::fprintf(stderr, "level-balance: no game executable beside this tool (build the game)\n");
        return 2;
    }

    std::vector<int> levels;
    if (o.level) levels.push_back(*o.level);
    else {
        for (int i = 0; i < content->levels; ++i) levels.push_back(i);
        levels.push_back(-1);
    }
    const auto isBoss = [&](int i) { return content->bossEvery > 0 && (i + 1) % content->bossEvery == 0; };
    const int firstBoss = content->bossEvery > 0 ? content->bossEvery - 1 : -1;
    if (firstBoss < 0 && std::find(levels.begin(), levels.end(), -1) != levels.end()) {
        std::fprintf(stderr, "level-balance: without boss levels the award level is never played\n");
        return 2;
    }

    std::vector<Job> jobs;
    for (int level : levels) {
        const bool award = level < 0, boss = !award && isBoss(level);
        const double time = award ? content->awardTime : content->levelTime;
        for (const char* side : {"hider", "seeker"})
            for (int seekers : {1, 2}) {
                // Boss and award levels always make the player hide from one seeker.
                if ((award || boss) && (std::string(side) != "hider" || seekers != 1)) continue;
                for (int s = 0; s < o.seeds; ++s) {
                    Job j;
                    j.asked = {level, side, seekers, time};
                    j.seed = o.firstSeed + s;
                    j.startLevel = award ? firstBoss : level;
                    j.seconds = award ? kBossTriesToAward * (content->levelTime + kRunSlack) + time + kRunSlack
                                      : time + kRunSlack;
                    jobs.push_back(j);
                }
            }
    }

    std::atomic<size_t> next{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < std::min<int>(o.jobs, static_cast<int>(jobs.size())); ++w)
        workers.emplace_back([&] {
            for (size_t i; (i = next++) < jobs.size();) Play(game, o, jobs[i]);
        });
    for (auto& w : workers) w.join();

    BalanceTable table(o.maxWin, o.endsOnly);
    for (const Job& j : jobs) table.Add(j.asked, j.played, j.missing);
    for (const auto& line : table.Lines()) std::printf("%s\n", line.c_str());
    for (const auto& line : table.Notes()) std::printf("%s\n", line.c_str());
    for (const auto& line : table.Problems()) std::printf("%s\n", line.c_str());
    std::printf("%s\n", table.Closing().c_str());
    return table.Passed() ? 0 : 1;
}
