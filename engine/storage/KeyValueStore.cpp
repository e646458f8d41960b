#include "engine/storage/KeyValueStore.h"

#include <sqlite3.h>
#include <unistd.h>

#include <charconv>
#include <climits>
#include <filesystem>
#include <system_error>

#include "engine/storage/BrowserStorage.h"
#include "engine/storage/DataFolder.h"

namespace engine {

namespace {

constexpr const char* kFileName = "prefs.db";
constexpr int kBusyTimeoutMs = 2000;

constexpr const char* kSchemaSql = "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL)";
constexpr const char* kGetSql = "SELECT value FROM prefs WHERE key = ?1";
constexpr const char* kHasSql = "SELECT 1 FROM prefs WHERE key = ?1";
// One statement, hence one implicit transaction per write.
constexpr const char* kSetSql =
    "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
    "ON CONFLICT(key) DO UPDATE SET value = excluded.value";
constexpr const char* kDeleteSql = "DELETE FROM prefs WHERE key = ?1";

// Resets a kept statement and drops its bindings when a call leaves, so a read
// never holds its snapshot (which would stall WAL checkpoints) and bound buffers
// (bound without copying) are never referenced after the call.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* stmt) : stmt_(stmt) {}
    ~StatementUse() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* stmt_;
};

// SQLite takes lengths as int; longer strings are refused before binding.
bool Fits(const std::string& text) { return text.size() <= static_cast<size_t>(INT_MAX); }

bool BindText(sqlite3_stmt* stmt, int index, const std::string& text) {
    return sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC) == SQLITE_OK;
}

// Runs a statement that returns at most one row of text, e.g. a PRAGMA.
bool QueryText(sqlite3* db, const char* sql, std::string* result) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) return false;
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        result->assign(text != nullptr ? reinterpret_cast<const char*>(text) : "");
    } else {
        result->clear();
    }
    // finalize returns the step's error code, if any.
    const bool ok = sqlite3_finalize(stmt) == SQLITE_OK && (rc == SQLITE_ROW || rc == SQLITE_DONE);
    return ok;
}

template <typename Number>
std::optional<Number> ParseNumber(const std::string& text) {
    Number value{};
    const char* begin = text.data();
    const char* end = begin + text.size();
    const auto [last, ec] = std::from_chars(begin, end, value);
    if (ec != std::errc() || last != end) return std::nullopt;
    return value;
}

template <typename Number>
std::string FormatNumber(Number value) {
    char buffer[64];
    const auto [last, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, last) : std::string();
}

}  // namespace

std::unique_ptr<KeyValueStore> KeyValueStore::Open(const std::string& dataFolder, std::string* error,
                                                   OpenProblem* problem) {
    auto classify = [&](OpenProblem p) {
        if (problem != nullptr) *problem = p;
    };
    classify(OpenProblem::None);
    std::string folderError;
    if (!EnsureFolder(dataFolder, &folderError)) {
        if (error != nullptr) *error = "cannot open key-value store: " + folderError;
        classify(OpenProblem::Folder);
        return nullptr;
    }
    const std::string path = (std::filesystem::path(dataFolder) / kFileName).string();
    auto fail = [&](sqlite3* db, const std::string& what) {
        if (error != nullptr) {
            *error = "cannot open key-value store " + path + ": " + what + ": " +
                     (db != nullptr ? sqlite3_errmsg(db) : "out of memory");
        }
        const int code = db != nullptr ? (sqlite3_errcode(db) & 0xff) : SQLITE_NOMEM;
        if (code == SQLITE_NOTADB || code == SQLITE_CORRUPT) classify(OpenProblem::Damaged);
        else if (code == SQLITE_READONLY || (db != nullptr && sqlite3_db_readonly(db, "main") == 1))
            classify(OpenProblem::ReadOnly);
        else if (code == SQLITE_CANTOPEN && std::filesystem::is_regular_file(path) && ::access(path.c_str(), R_OK) == 0)
            classify(OpenProblem::ReadOnly);
        else classify(OpenProblem::Other);
        sqlite3_close(db);  // harmless on null
        return nullptr;
    };

    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        return fail(db, "open");
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);

    // WAL: a commit appends to the log and a crash mid-write leaves the last
    // committed state. The mode is persistent, but asking is cheap and also
    // catches a file that is not a database. If the file system cannot do WAL
    // (no shared memory) we refuse rather than silently fall back to weaker saves.
    std::string mode;
    if (!QueryText(db, "PRAGMA journal_mode=WAL", &mode)) return fail(db, "set WAL journal");
    if (mode != "wal") {
        if (error != nullptr) {
            *error = "cannot open key-value store " + path + ": journal mode is '" + mode + "', WAL is required";
        }
        sqlite3_close(db);
        return nullptr;
    }
    // FULL (not NORMAL): in WAL mode NORMAL may lose the last commits on power loss;
    // a save must be on disk once Set returns.
    std::string ignored;
    if (!QueryText(db, "PRAGMA synchronous=FULL", &ignored)) return fail(db, "set synchronous");
    if (sqlite3_exec(db, kSchemaSql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        return fail(db, "create table prefs");
    }
    // A file cut short or overwritten inside opens fine and fails later, mid-game; find out now.
    std::string check;
    if (!QueryText(db, "PRAGMA quick_check", &check)) return fail(db, "check the file");
    if (check != "ok") {
        if (error != nullptr)
            *error = "cannot open key-value store " + path + ": database disk image is malformed: " + check;
        classify(OpenProblem::Damaged);
        sqlite3_close(db);
        return nullptr;
    }
    if (sqlite3_db_readonly(db, "main") == 1) {
        if (error != nullptr) *error = "cannot open key-value store " + path + ": the file cannot be written";
        classify(OpenProblem::ReadOnly);
        sqlite3_close(db);
        return nullptr;
    }

    std::unique_ptr<KeyValueStore> store(new KeyValueStore(path, db));
    std::string prepareError;
    if (!store->Prepare(&prepareError)) {
        if (error != nullptr) *error = "cannot open key-value store " + path + ": " + prepareError;
        return nullptr;
    }
    return store;
}

namespace {
// A path as an SQLite file URI: the characters that URIs give a meaning are escaped.
std::string FileUri(const std::string& path, const char* query) {
    std::string uri = "file:";
    for (char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            static const char* hex = "0123456789ABCDEF";
            uri += '%';
            uri += hex[(static_cast<unsigned char>(c) >> 4) & 0xF];
            uri += hex[static_cast<unsigned char>(c) & 0xF];
        } else {
            uri += c;
        }
    }
    return uri + "?" + query;
}
}  // namespace

std::unique_ptr<KeyValueStore> KeyValueStore::OpenReadOnly(const std::string& dataFolder, std::string* error) {
    const std::string path = (std::filesystem::path(dataFolder) / kFileName).string();
    std::string reason = "no such file";
    // "mode=ro" reads a WAL file when its side files can be made; in a folder that cannot be written they
    // cannot, and "immutable" reads the file as it stands.
    for (const char* query : {"mode=ro", "immutable=1"}) {
        if (!std::filesystem::is_regular_file(path)) break;
        sqlite3* db = nullptr;
        const std::string uri = FileUri(path, query);
        if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
            sqlite3_extended_result_codes(db, 1);
            sqlite3_busy_timeout(db, kBusyTimeoutMs);
            std::string ignored;
            if (QueryText(db, "SELECT count(*) FROM prefs", &ignored)) {
                std::unique_ptr<KeyValueStore> store(new KeyValueStore(path, db));
                store->readOnly_ = true;
                if (store->Prepare(&reason)) return store;
                continue;
            }
        }
        reason = db != nullptr ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
    }
    if (error != nullptr) *error = "cannot read key-value store " + path + ": " + reason;
    return nullptr;
}

std::unique_ptr<KeyValueStore> KeyValueStore::OpenOrRecover(const std::string& dataFolder,
                                                            std::vector<std::string>& notes) {
    std::string error;
    OpenProblem problem = OpenProblem::None;
    std::unique_ptr<KeyValueStore> store = Open(dataFolder, &error, &problem);
    if (store) return store;
    const std::string path = (std::filesystem::path(dataFolder) / kFileName).string();
    if (problem == OpenProblem::Damaged) {
        std::error_code ec;
        std::string aside;
        for (int n = 1;; ++n) {
            aside = path + ".damaged." + std::to_string(n);
            if (!std::filesystem::exists(aside, ec)) break;
        }
        std::filesystem::rename(path, aside, ec);
        if (ec) {
            notes.push_back(error + "; it cannot be moved aside (" + ec.message() + "), so nothing is saved this run");
            return nullptr;
        }
        // The side files belong to the damaged file; next to a new one they would be read as its own.
        for (const char* side : {"-wal", "-shm"}) {
            std::error_code sideEc;
            if (std::filesystem::exists(path + side, sideEc))
                std::filesystem::rename(path + side, aside + side, sideEc);
        }
        notes.push_back(error + "; moved aside as " + aside +
                        " and a new store is created (the saved profile and its backup were in that file, so play "
                        "starts from a new profile)");
        store = Open(dataFolder, &error, &problem);
        if (!store) notes.push_back(error);
        return store;
    }
    if (problem == OpenProblem::ReadOnly) {
        std::string readError;
        store = OpenReadOnly(dataFolder, &readError);
        if (store) {
            notes.push_back(path + ": can be read but not written (" + error + "); progress is not saved");
            return store;
        }
        notes.push_back(error + "; " + readError);
        return nullptr;
    }
    notes.push_back(error);
    return nullptr;
}

KeyValueStore::KeyValueStore(std::string path, sqlite3* db) : path_(std::move(path)), db_(db) {}

KeyValueStore::~KeyValueStore() {
    // The last chance for writes a lock or a full disk held back.
    if (!pending_.empty()) RetryPending();
    sqlite3_finalize(getStmt_);
    sqlite3_finalize(hasStmt_);
    sqlite3_finalize(setStmt_);
    sqlite3_finalize(deleteStmt_);
    sqlite3_close(db_);
}

bool KeyValueStore::Prepare(std::string* error) {
    struct Entry {
        const char* sql;
        sqlite3_stmt** stmt;
    };
    const Entry entries[] = {
        {kGetSql, &getStmt_}, {kHasSql, &hasStmt_}, {kSetSql, &setStmt_}, {kDeleteSql, &deleteStmt_}};
    for (const Entry& entry : entries) {
        if (sqlite3_prepare_v3(db_, entry.sql, -1, SQLITE_PREPARE_PERSISTENT, entry.stmt, nullptr) != SQLITE_OK) {
            *error = std::string("prepare '") + entry.sql + "': " + sqlite3_errmsg(db_);
            return false;
        }
    }
    return true;
}

void KeyValueStore::Fail(const std::string& what, const char* reason) const {
    lastError_ = path_ + ": " + what + ": " + (reason != nullptr ? reason : sqlite3_errmsg(db_));
}

std::optional<std::string> KeyValueStore::Get(const std::string& key) const {
    StatementUse use(getStmt_);
    if (!Fits(key)) {
        Fail("cannot read key", "key too long");
        return std::nullopt;
    }
    if (!BindText(getStmt_, 1, key)) {
        Fail("cannot read key '" + key + "'");
        return std::nullopt;
    }
    const int rc = sqlite3_step(getStmt_);
    if (rc == SQLITE_DONE) return std::nullopt;
    if (rc != SQLITE_ROW) {
        Fail("cannot read key '" + key + "'");
        return std::nullopt;
    }
    // column_text before column_bytes, as SQLite documents; an empty text may come back null.
    const unsigned char* text = sqlite3_column_text(getStmt_, 0);
    const int size = sqlite3_column_bytes(getStmt_, 0);
    if (text == nullptr) {
        if (sqlite3_errcode(db_) == SQLITE_NOMEM) {
            Fail("cannot read key '" + key + "'");
            return std::nullopt;
        }
        return std::string();
    }
    return std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(size));
}

std::string KeyValueStore::GetString(const std::string& key, const std::string& fallback) const {
    std::optional<std::string> value = Get(key);
    return value ? std::move(*value) : fallback;
}

bool KeyValueStore::Has(const std::string& key) const {
    StatementUse use(hasStmt_);
    if (!Fits(key)) {
        Fail("cannot read key", "key too long");
        return false;
    }
    if (!BindText(hasStmt_, 1, key)) {
        Fail("cannot read key '" + key + "'");
        return false;
    }
    const int rc = sqlite3_step(hasStmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) Fail("cannot read key '" + key + "'");
    return false;
}

bool KeyValueStore::Set(const std::string& key, const std::string& value) {
    // Older held-back writes go first, so the store never holds a newer value under an older one.
    pending_.erase(key);
    RetryPending();
    if (Write(key, value)) return true;
    pending_[key] = value;
    return false;
}

bool KeyValueStore::RetryPending() {
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (!Write(it->first, it->second)) return false;
        it = pending_.erase(it);
    }
    return true;
}

bool KeyValueStore::Write(const std::string& key, const std::string& value) {
    StatementUse use(setStmt_);
    if (!Fits(key) || !Fits(value)) {
        Fail("cannot write key", "key or value too long");
        return false;
    }
    if (!BindText(setStmt_, 1, key) || !BindText(setStmt_, 2, value)) {
        Fail("cannot write key '" + key + "'");
        return false;
    }
    if (sqlite3_step(setStmt_) != SQLITE_DONE) {
        Fail("cannot write key '" + key + "'");
        return false;
    }
    BrowserStorage::Flush();
    return true;
}

bool KeyValueStore::Delete(const std::string& key) {
    pending_.erase(key);
    StatementUse use(deleteStmt_);
    if (!Fits(key)) {
        Fail("cannot delete key", "key too long");
        return false;
    }
    if (!BindText(deleteStmt_, 1, key)) {
        Fail("cannot delete key '" + key + "'");
        return false;
    }
    if (sqlite3_step(deleteStmt_) != SQLITE_DONE) {
        Fail("cannot delete key '" + key + "'");
        return false;
    }
    BrowserStorage::Flush();
    return true;
}

int KeyValueStore::GetInt(const std::string& key, int fallback) const {
    const std::optional<std::string> text = Get(key);
    if (!text) return fallback;
    return ParseNumber<int>(*text).value_or(fallback);
}

bool KeyValueStore::SetInt(const std::string& key, int value) { return Set(key, FormatNumber(value)); }

float KeyValueStore::GetFloat(const std::string& key, float fallback) const {
    const std::optional<std::string> text = Get(key);
    if (!text) return fallback;
    return ParseNumber<float>(*text).value_or(fallback);
}

bool KeyValueStore::SetFloat(const std::string& key, float value) { return Set(key, FormatNumber(value)); }

}  // namespace engine
