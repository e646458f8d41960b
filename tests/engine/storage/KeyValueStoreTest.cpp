/*
 * Exercises the key-value store against real SQLite files in temporary folders. The fixture opens
 * one store per test, and tests write through it, read back, and sometimes reopen it to show that
 * the data came from disk. RawConnection opens the same file beside the store, either to inspect
 * the stored rows or to hold a lock or drop the table under it. The open tests need no fixture:
 * they prepare a broken folder or file first, then check the error, or the recovery that moves the
 * file aside.
 */
#include "engine/storage/KeyValueStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace engine {
namespace {

using test::TempDir;

// A second, raw connection to the same file: lets a test look at what is really on
// disk, or interfere the way another process could.
class RawConnection {
public:
    // ASSERT macros return from the function and cannot be used in a constructor, so a failed open
    // is recorded and the test goes on. Without the create flag, a missing file is an error
    // instead of a new empty database.
    explicit RawConnection(const std::string& path) {
        EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    }
    ~RawConnection() { sqlite3_close(db_); }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
    // Gives the first column of the first row. A failed statement, no rows and SQL NULL all come
    // back as an empty string, so a comparison with non-empty text fails in each case.
    std::string Text(const char* sql) {
        sqlite3_stmt* stmt = nullptr;
        std::string result;
        if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(stmt, 0);
            if (text != nullptr) result = reinterpret_cast<const char*>(text);
        }
        // The text has been copied by now; finalizing frees the buffer that the column pointer
        // refers to. Finalizing a null statement, as after a failed prepare, does nothing.
        sqlite3_finalize(stmt);
        return result;
    }

private:
    sqlite3* db_ = nullptr;
};

class KeyValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override { store_ = OpenStore(); }
    std::unique_ptr<KeyValueStore> OpenStore() {
        std::string error;
        auto store = KeyValueStore::Open(folder_.path(), &error);
        EXPECT_NE(store, nullptr) << error;
        return store;
    }

    // Declared before store_ because members are destroyed in reverse order: the store closes its
    // file before the folder goes away.
    TempDir folder_;
    std::unique_ptr<KeyValueStore> store_;
};

struct RoundTripCase {
    const char* name;
    std::string key;
    std::string value;
};

// Appends {"Gold":0},{"Gold":1}, and so on until the text reaches 1,048,576 bytes. The last piece
// is added whole, so the result can run a few bytes over.
std::string LargeValue() {
    std::string value;
    value.reserve(1 << 20);
    for (size_t i = 0; value.size() < (1 << 20); ++i) value += "{\"Gold\":" + std::to_string(i) + "},";
    return value;
}

const std::vector<RoundTripCase>& RoundTripCases() {
    // The embedded nul row passes its length, 4, explicitly: built from the literal alone, the
    // string would stop at the first zero byte and hold just "a".
    static const std::vector<RoundTripCase> cases = {
        {"plain", "PlayerData", "{\"Gold\":120,\"Key\":2}"},
        {"empty value", "Empty", ""},
        {"empty key", "", "value under the empty key"},
        {"chinese value", "Name", "捉迷藏 · 金币 ×3 🙂"},
        {"chinese key", "玩家数据", "值"},
        {"embedded nul", "Bytes", std::string("a\0b\0", 4)},
        {"large value (1 MiB)", "Large", LargeValue()},
    };
    return cases;
}

TEST_F(KeyValueStoreTest, RoundTripsSetGetHasDelete) {
    for (const RoundTripCase& c : RoundTripCases()) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(store_->Has(c.key));
        ASSERT_TRUE(store_->Set(c.key, c.value)) << store_->LastError();
        EXPECT_TRUE(store_->Has(c.key));
        const std::optional<std::string> read = store_->Get(c.key);
        ASSERT_TRUE(read.has_value());
        // A value cut at a zero byte shows up here as two readable sizes, before the content check
        // that prints no diff.
        EXPECT_EQ(read->size(), c.value.size());
        EXPECT_TRUE(*read == c.value);  // not EXPECT_EQ: a failing 1 MiB diff is unreadable
        EXPECT_TRUE(store_->GetString(c.key, "fallback") == c.value);
        ASSERT_TRUE(store_->Delete(c.key)) << store_->LastError();
        EXPECT_FALSE(store_->Has(c.key));
        EXPECT_EQ(store_->Get(c.key), std::nullopt);
    }
    // The loop ended each row by reading a deleted key, so this also shows that a miss is not
    // recorded as an error.
    EXPECT_EQ(store_->LastError(), "");
}

TEST_F(KeyValueStoreTest, OverwriteKeepsOnlyTheLatestValue) {
    ASSERT_TRUE(store_->Set("Level", "first"));
    ASSERT_TRUE(store_->Set("Level", "second, longer than the first"));
    ASSERT_TRUE(store_->Set("Level", "3"));
    EXPECT_EQ(store_->Get("Level"), "3");
    // Counting rows from outside shows that the overwrites replaced the row; Get alone could not
    // tell this from three rows of which one is returned.
    RawConnection raw(store_->Path());
    EXPECT_EQ(raw.Text("SELECT count(*) FROM prefs"), "1");
}

TEST_F(KeyValueStoreTest, AbsentKeysReadAsNoneAndDeleteSucceeds) {
    EXPECT_EQ(store_->Get("missing"), std::nullopt);
    EXPECT_EQ(store_->GetString("missing", "fallback"), "fallback");
    EXPECT_EQ(store_->GetString("missing"), "");
    EXPECT_FALSE(store_->Has("missing"));
    EXPECT_TRUE(store_->Delete("missing"));
    EXPECT_EQ(store_->LastError(), "");
}

TEST_F(KeyValueStoreTest, ReopenedStoreKeepsWritesAndDeletes) {
    const std::string large = LargeValue();
    ASSERT_TRUE(store_->Set("PlayerData", "{\"Level\":7}"));
    ASSERT_TRUE(store_->Set("Name", "小明"));
    ASSERT_TRUE(store_->Set("Large", large));
    ASSERT_TRUE(store_->Set("Gone", "x"));
    ASSERT_TRUE(store_->Delete("Gone"));
    ASSERT_TRUE(store_->SetInt("Count", 5));
    // Closing the first store means the values below have to come from the file, not from anything
    // the old object held.
    store_.reset();

    store_ = OpenStore();
    ASSERT_NE(store_, nullptr);
    EXPECT_EQ(store_->Get("PlayerData"), "{\"Level\":7}");
    EXPECT_EQ(store_->Get("Name"), "小明");
    EXPECT_TRUE(store_->Get("Large") == large);
    EXPECT_FALSE(store_->Has("Gone"));
    EXPECT_EQ(store_->GetInt("Count"), 5);
}

TEST_F(KeyValueStoreTest, FileHasTheDocumentedSchemaAndWalJournal) {
    EXPECT_EQ(store_->Path(), folder_.path() + "/prefs.db");
    EXPECT_TRUE(std::filesystem::is_regular_file(store_->Path()));
    RawConnection raw(store_->Path());
    // SQLite keeps the text of the CREATE statement, so this is sensitive to spacing and column
    // order in the schema, not just to its meaning.
    EXPECT_EQ(raw.Text("SELECT sql FROM sqlite_master WHERE name = 'prefs'"),
              "CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL)");
    // WAL mode is recorded in the database file, which is why a connection that never set it still
    // reports it.
    EXPECT_EQ(raw.Text("PRAGMA journal_mode"), "wal");
}

struct IntCase {
    int value;
    const char* text;
};

TEST_F(KeyValueStoreTest, IntsAreStoredAsDecimalText) {
    // INT_MIN has no positive counterpart in an int, so a conversion that negates first would
    // overflow on the last row.
    const IntCase cases[] = {{0, "0"}, {-42, "-42"}, {1500, "1500"}, {INT_MAX, "2147483647"}, {INT_MIN, "-2147483648"}};
    for (const IntCase& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(store_->SetInt("n", c.value));
        EXPECT_EQ(store_->Get("n"), c.text);
        // The fallback 99 is none of the table's values, so a failed parse cannot pass for a
        // successful one.
        EXPECT_EQ(store_->GetInt("n", 99), c.value);
    }
}

TEST_F(KeyValueStoreTest, FloatsRoundTripThroughShortestText) {
    struct FloatCase {
        float value;
        const char* text;
    };
    // The float nearest to 0.1 is about 0.1000000015, yet "0.1" is enough to read back the same
    // float. The last row is the largest finite float.
    const FloatCase cases[] = {
        {0.1f, "0.1"}, {-2.5f, "-2.5"}, {1.0f, "1"}, {0.0f, "0"}, {3.4028235e38f, "3.4028235e+38"}};
    for (const FloatCase& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(store_->SetFloat("f", c.value));
        EXPECT_EQ(store_->Get("f"), c.text);
        EXPECT_EQ(store_->GetFloat("f", 99.0f), c.value);  // exact: shortest text reads back the same
    }
}

TEST_F(KeyValueStoreTest, NumberGettersFallBackOnAbsentOrForeignText) {
    EXPECT_EQ(store_->GetInt("absent", 7), 7);
    EXPECT_EQ(store_->GetFloat("absent", 0.5f), 0.5f);
    // The whole text must be a decimal int. A parser that stopped at the first bad character would
    // give 12 for "12abc", 3 for "3.5" and 0 for "0x10"; 99999999999 is well formed but exceeds
    // INT_MAX, 2147483647.
    const char* notInts[] = {"", "abc", "12abc", " 12", "3.5", "99999999999", "0x10"};
    for (const char* text : notInts) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(store_->Set("n", text));
        EXPECT_EQ(store_->GetInt("n", 7), 7);
    }
    // A prefix parser would accept "1.5f" as 1.5 and "1,5" as 1, and one that skips blanks would
    // accept " 2".
    const char* notFloats[] = {"", "x", "1.5f", "1,5", " 2"};
    for (const char* text : notFloats) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(store_->Set("f", text));
        EXPECT_EQ(store_->GetFloat("f", 0.5f), 0.5f);
    }
    ASSERT_TRUE(store_->Set("f", "3"));
    EXPECT_EQ(store_->GetFloat("f", 0.5f), 3.0f);  // an int text is a valid float
}

TEST_F(KeyValueStoreTest, FailedWriteReturnsFalseAndNamesTheFile) {
    ASSERT_TRUE(store_->Set("Kept", "yes"));
    RawConnection raw(store_->Path());
    // Removing the table through the other connection makes the store's statements fail while its
    // file and connection stay open.
    ASSERT_TRUE(raw.Exec("DROP TABLE prefs"));

    EXPECT_FALSE(store_->Set("PlayerData", "{}"));
    EXPECT_NE(store_->LastError().find(store_->Path()), std::string::npos) << store_->LastError();
    EXPECT_NE(store_->LastError().find("no such table: prefs"), std::string::npos) << store_->LastError();
    EXPECT_FALSE(store_->Delete("Kept"));
    // A read that fails looks the same to the caller as an absent key.
    EXPECT_EQ(store_->Get("Kept"), std::nullopt);
}

TEST_F(KeyValueStoreTest, WriteWaitsForTheBusyTimeoutThenFailsWithoutChange) {
    ASSERT_TRUE(store_->Set("PlayerData", "old"));
    RawConnection other(store_->Path());
    ASSERT_TRUE(other.Exec("BEGIN IMMEDIATE"));  // another writer holds the write lock

    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(store_->Set("PlayerData", "new"));
    const auto waited = std::chrono::steady_clock::now() - start;
    // A minimum wait shows that Set kept trying instead of giving up at once. There is no upper
    // bound, as a busy machine may take longer.
    EXPECT_GE(waited, std::chrono::milliseconds(1500));
    EXPECT_NE(store_->LastError().find("database is locked"), std::string::npos) << store_->LastError();
    // The refused value does not show through Get, which still returns the last committed one.
    EXPECT_EQ(store_->Get("PlayerData"), "old");  // readers are not blocked in WAL mode

    ASSERT_TRUE(other.Exec("ROLLBACK"));
    EXPECT_TRUE(store_->Set("PlayerData", "new")) << store_->LastError();
    EXPECT_EQ(store_->Get("PlayerData"), "new");
}

TEST(KeyValueStoreOpenTest, CreatesMissingParentFolders) {
    TempDir temp;
    const std::string folder = temp / "a/b/c";
    std::string error;
    auto store = KeyValueStore::Open(folder, &error);
    ASSERT_NE(store, nullptr) << error;
    EXPECT_EQ(store->Path(), folder + "/prefs.db");
    EXPECT_TRUE(store->Set("k", "v"));
    EXPECT_TRUE(std::filesystem::is_regular_file(folder + "/prefs.db"));
}

struct OpenErrorCase {
    const char* name;
    // Prepares the temp folder and returns the data folder to open.
    std::string (*arrange)(const TempDir&);
    const char* named;    // the path the error must name, relative to the temp folder
    const char* message;  // the reason the error must contain
};

void WriteFile(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

TEST(KeyValueStoreOpenTest, FailuresNameTheFileAndTheReason) {
    // The lambdas capture nothing, which is what lets them convert to the plain function pointer
    // in OpenErrorCase.
    const OpenErrorCase cases[] = {
        {"parent is a regular file",
         [](const TempDir& t) {
             WriteFile(t / "file", "x");
             return t / "file/data";
         },
         "file/data", "Not a directory"},
        {"data folder is a regular file",
         [](const TempDir& t) {
             WriteFile(t / "data", "x");
             return t / "data";
         },
         "data", "not a folder"},
        {"prefs.db is not a database",
         [](const TempDir& t) {
             // SQLite knows a database by its header, so a file of 8192 z characters is refused.
             // An empty file would not serve, because SQLite takes it for a new database.
             WriteFile(t / "prefs.db", std::string(8192, 'z'));
             return t.path();
         },
         "prefs.db", "file is not a database"},
        {"prefs.db is a folder",
         [](const TempDir& t) {
             std::filesystem::create_directory(t / "prefs.db");
             return t.path();
         },
         "prefs.db", "unable to open database file"},
    };
    for (const OpenErrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir temp;
        const std::string folder = c.arrange(temp);
        std::string error;
        EXPECT_EQ(KeyValueStore::Open(folder, &error), nullptr);
        EXPECT_NE(error.find(temp / c.named), std::string::npos) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_EQ(KeyValueStore::Open(folder, nullptr), nullptr);  // a null error pointer is allowed
    }
}

// A store with enough rows to span many pages, closed cleanly (the log folded into the file).
void WriteManyPages(const std::string& folder) {
    auto store = KeyValueStore::Open(folder, nullptr);
    // A failed ASSERT leaves only this helper; the calling test carries on.
    ASSERT_NE(store, nullptr);
    // 200 values of 500 bytes make about 100 KB, or at least 24 pages of 4096 bytes, so the damage
    // done by the callers reaches pages in use.
    for (int i = 0; i < 200; ++i) ASSERT_TRUE(store->Set("key" + std::to_string(i), std::string(500, 'v')));
}

TEST(KeyValueStoreOpenTest, ADamagedFileIsMovedAsideAndANewStoreCreated) {
    struct Case {
        const char* name;
        void (*damage)(const TempDir&);
    };
    const Case cases[] = {
        {"random bytes", [](const TempDir& t) { WriteFile(t / "prefs.db", std::string(8192, 'z')); }},
        {"truncated",
         [](const TempDir& t) {
             WriteManyPages(t.path());
             // The first half keeps the header intact, so the file still looks like a database but
             // lacks its later pages.
             std::filesystem::resize_file(t / "prefs.db", std::filesystem::file_size(t / "prefs.db") / 2);
         }},
        {"pages overwritten",
         [](const TempDir& t) {
             WriteManyPages(t.path());
             // Opening for both reading and writing keeps the existing content; out alone would
             // empty the file.
             std::fstream f(t / "prefs.db", std::ios::in | std::ios::out | std::ios::binary);
             // Leaves the first 12288 bytes alone and overwrites the next 16384, up to byte 28671.
             // The header stays valid, so the damage is not visible from the start of the file.
             f.seekp(4096 * 3);
             const std::string junk(4096 * 4, '\x5a');
             f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir temp;
        c.damage(temp);
        // Measured before recovery, to prove later that the file was moved without being changed.
        const auto damagedSize = std::filesystem::file_size(temp / "prefs.db");
        std::vector<std::string> notes;
        auto store = KeyValueStore::OpenOrRecover(temp.path(), notes);
        ASSERT_NE(store, nullptr);
        EXPECT_FALSE(store->ReadOnly());
        ASSERT_EQ(notes.size(), 1u);
        EXPECT_NE(notes[0].find("moved aside as " + (temp / "prefs.db.damaged.1")), std::string::npos) << notes[0];
        EXPECT_NE(notes[0].find("backup"), std::string::npos) << "says the profile's backup cannot help: " << notes[0];
        EXPECT_EQ(std::filesystem::file_size(temp / "prefs.db.damaged.1"), damagedSize) << "kept as it was";
        EXPECT_TRUE(store->Set("PlayerData", "{}"));
        EXPECT_EQ(store->Get("PlayerData"), "{}");
        // The store has to be closed before its file is overwritten, so that the next open meets
        // the junk afresh.
        store.reset();

        // A second damaged file takes the next number.
        WriteFile(temp / "prefs.db", std::string(8192, 'q'));
        notes.clear();
        ASSERT_NE(KeyValueStore::OpenOrRecover(temp.path(), notes), nullptr);
        EXPECT_TRUE(std::filesystem::exists(temp / "prefs.db.damaged.2"));
        // The first damaged file must survive the second recovery untouched.
        EXPECT_EQ(std::filesystem::file_size(temp / "prefs.db.damaged.1"), damagedSize);
    }
}

// A write that met a lock is kept and goes in with the next write, or when the store closes.
TEST_F(KeyValueStoreTest, AWriteHeldBackByALockIsWrittenOnceTheLockIsGone) {
    ASSERT_TRUE(store_->Set("PlayerData", "old"));
    {
        RawConnection other(store_->Path());
        ASSERT_TRUE(other.Exec("BEGIN EXCLUSIVE"));
        // The lock is held by this same thread, so it cannot be released while Set waits; the call
        // must run into its timeout.
        EXPECT_FALSE(store_->Set("PlayerData", "new"));
        EXPECT_EQ(store_->PendingWrites(), 1u);
        ASSERT_TRUE(other.Exec("ROLLBACK"));
    }
    // Writing an unrelated key is what carries the held-back value in; PlayerData itself is not
    // set again.
    EXPECT_TRUE(store_->Set("Other", "x"));
    EXPECT_EQ(store_->PendingWrites(), 0u);
    EXPECT_EQ(store_->Get("PlayerData"), "new");

    {
        RawConnection other(store_->Path());
        ASSERT_TRUE(other.Exec("BEGIN EXCLUSIVE"));
        EXPECT_FALSE(store_->Set("PlayerData", "newer"));
        ASSERT_TRUE(other.Exec("ROLLBACK"));
    }
    // No other write follows, so closing is the last chance for the pending value. The lock is
    // already released here, as the close needs to write.
    store_.reset();  // as at exit
    EXPECT_EQ(OpenStore()->Get("PlayerData"), "newer");
}

}  // namespace
}  // namespace engine
