// A writer process killed with SIGKILL at random moments must never leave a torn
// or corrupt store: after each kill the database passes SQLite's integrity check
// and holds one complete version of the value, no older than the last version the
// writer saw committed.

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/storage/KeyValueStore.h"
#include "support/TempDir.h"

namespace engine {
namespace {

constexpr const char* kKey = "PlayerData";
constexpr int kRounds = 60;
constexpr uint32_t kSeed = 20241223;
// Exit codes of the writer when it stops by itself (it should only ever be killed).
constexpr int kExitOpenFailed = 2;
constexpr int kExitSetFailed = 3;
constexpr int kExitPipeFailed = 4;

uint64_t SplitMix(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Version `v` of the saved document: a header naming the version and payload length,
// a payload of 3 KB..100 KB generated from `v`, and a footer. Every byte derives from
// `v`, so regenerating it checks a read value completely.
std::string MakeDocument(uint64_t version) {
    uint64_t state = version * 0x2545F4914F6CDD1Dull + 1;
    const size_t length = 3000 + SplitMix(state) % 97000;
    std::string doc = "tamblewick-durability v=" + std::to_string(version) + " len=" + std::to_string(length) + "\n";
    doc.reserve(doc.size() + length + 32);
    static const char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789{}:,\"";
    for (size_t i = 0; i < length; i += 8) {
        uint64_t bits = SplitMix(state);
        for (size_t j = i; j < i + 8 && j < length; ++j, bits >>= 8) doc += kAlphabet[bits % (sizeof kAlphabet - 1)];
    }
    doc += "\nend v=" + std::to_string(version) + "\n";
    return doc;
}

// The version of a complete document, or none if the text is not exactly one.
std::optional<uint64_t> CheckDocument(const std::string& doc) {
    unsigned long long version = 0;
    if (std::sscanf(doc.c_str(), "tamblewick-durability v=%llu ", &version) != 1) return std::nullopt;
    if (doc != MakeDocument(version)) return std::nullopt;
    return version;
}

// The child: opens the store, reports 0 when ready, then commits versions
// first, first+1, ... and reports each one after Set returns.
[[noreturn]] void RunWriter(const std::string& folder, uint64_t first, int reportFd) {
    std::string error;
    auto store = KeyValueStore::Open(folder, &error);
    if (store == nullptr) _exit(kExitOpenFailed);
    auto report = [&](uint64_t value) {
        if (write(reportFd, &value, sizeof value) != static_cast<ssize_t>(sizeof value)) _exit(kExitPipeFailed);
    };
    report(0);
    for (uint64_t version = first;; ++version) {
        if (!store->Set(kKey, MakeDocument(version))) _exit(kExitSetFailed);
        report(version);
    }
}

// Reads whatever the writer has reported so far; waits up to `timeoutMs` for data.
// Returns false at end of file.
bool DrainReports(int fd, int timeoutMs, std::vector<uint64_t>* reports, std::string* pending) {
    pollfd pfd{fd, POLLIN, 0};
    if (poll(&pfd, 1, timeoutMs) <= 0) return true;
    char buffer[4096];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) return false;
    pending->append(buffer, static_cast<size_t>(n));
    while (pending->size() >= sizeof(uint64_t)) {
        uint64_t value;
        std::memcpy(&value, pending->data(), sizeof value);
        reports->push_back(value);
        pending->erase(0, sizeof value);
    }
    return true;
}

std::string IntegrityCheck(const std::string& path) {
    sqlite3* db = nullptr;
    std::string result;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        result = std::string("open failed: ") + sqlite3_errmsg(db);
        sqlite3_close(db);
        return result;
    }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) != SQLITE_OK) {
        result = std::string("prepare failed: ") + sqlite3_errmsg(db);
    } else {
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            if (!result.empty()) result += "; ";
            result += reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        }
        if (rc != SQLITE_DONE) result += std::string(" step failed: ") + sqlite3_errmsg(db);
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return result;
}

TEST(KeyValueStoreDurabilityTest, DocumentSelfCheckRejectsDamage) {
    const std::string doc = MakeDocument(41);
    EXPECT_EQ(CheckDocument(doc), 41u);
    EXPECT_GE(doc.size(), 3000u);
    EXPECT_LE(doc.size(), 100200u);
    EXPECT_EQ(CheckDocument(doc.substr(0, doc.size() - 1)), std::nullopt);
    std::string flipped = doc;
    flipped[doc.size() / 2] ^= 1;
    EXPECT_EQ(CheckDocument(flipped), std::nullopt);
    EXPECT_EQ(CheckDocument(MakeDocument(42).substr(0, 40) + doc.substr(40)), std::nullopt);
}

TEST(KeyValueStoreDurabilityTest, KilledWriterNeverLeavesATornValue) {
    test::TempDir folder;
    const std::string dbPath = folder / "prefs.db";
    std::mt19937 rng(kSeed);
    // Delay after the writer reports ready, in microseconds: from mid-first-write to
    // dozens of commits (a commit is one fsync, ~0.1..20 ms depending on the disk).
    // Every eighth round kills right after fork, often inside Open.
    std::uniform_int_distribution<int> delayUs(200, 40000);
    std::uniform_int_distribution<int> earlyDelayUs(0, 1500);

    uint64_t floor = 0;  // newest version known committed (read back or reported)
    int roundsWithCommits = 0;
    const auto start = std::chrono::steady_clock::now();

    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            RunWriter(folder.path(), floor + 1, fds[1]);
        }
        close(fds[1]);

        // Let the writer run, collecting its reports, then kill it. No assertion may
        // return before the kill, or the writer would outlive the test.
        std::vector<uint64_t> reports;
        std::string pending;
        const bool early = round % 8 == 7;
        bool open = true;
        if (!early) {
            const auto readyBy = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (open && reports.empty() && std::chrono::steady_clock::now() < readyBy) {
                open = DrainReports(fds[0], 100, &reports, &pending);
            }
        }
        const bool ready = early || !reports.empty();
        const auto killAt =
            std::chrono::steady_clock::now() + std::chrono::microseconds(early ? earlyDelayUs(rng) : delayUs(rng));
        while (open) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(killAt - std::chrono::steady_clock::now());
            if (left.count() <= 0) break;
            open = DrainReports(fds[0], static_cast<int>(left.count()), &reports, &pending);
        }
        while (std::chrono::steady_clock::now() < killAt) {
            // the last sub-millisecond, which poll cannot time
        }
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        while (open) open = DrainReports(fds[0], 1000, &reports, &pending);
        close(fds[0]);

        ASSERT_TRUE(ready) << "writer did not open the store within 5 s";
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "writer stopped by itself, exit code " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        uint64_t lastReported = 0;
        for (uint64_t r : reports) lastReported = std::max(lastReported, r);
        if (lastReported > floor) {
            floor = lastReported;
            ++roundsWithCommits;
        }

        ASSERT_EQ(IntegrityCheck(dbPath), "ok");
        std::string error;
        auto store = KeyValueStore::Open(folder.path(), &error);
        ASSERT_NE(store, nullptr) << error;
        const std::optional<std::string> value = store->Get(kKey);
        if (floor == 0 && !value) continue;  // killed before the first commit ever
        ASSERT_TRUE(value.has_value()) << "value lost; last committed version " << floor;
        const std::optional<uint64_t> version = CheckDocument(*value);
        ASSERT_TRUE(version.has_value()) << "torn value of " << value->size() << " bytes";
        // At most one commit can go unreported: the one between Set returning and the report.
        EXPECT_GE(*version, floor);
        EXPECT_LE(*version, floor + 1);
        floor = *version;
    }

    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("[          ] %d kills, %d rounds with commits, last version %llu, %.2f s\n", kRounds,
                roundsWithCommits, static_cast<unsigned long long>(floor), seconds);
    // The kills must land among writes, not only before the first one. Loose on
    // purpose: a slow disk commits less often (about 45 of 60 rounds here).
    EXPECT_GE(roundsWithCommits, kRounds / 4);
}

}  // namespace
}  // namespace engine
