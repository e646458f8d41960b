#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The game's persistent key-value store of strings: one SQLite database,
// `prefs.db` in the data folder, table `prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL)`.
//
// Durability: WAL journal with synchronous=FULL, so every successful Set or Delete
// is one committed transaction that is on disk when the call returns. A process
// killed at any moment leaves the old value or the new one, never a mix.
// (Rejected: a JSON file rewritten through rename — it needs fsync of file and
// folder done right on every platform; SQLite already does exactly that.)
//
// Keys and values are byte strings (normally UTF-8); both may be empty or hold
// any bytes. Values up to a few MB are fine; the store is meant for small data.
//
// Use from one thread (the main thread). Writes block for at most the busy
// timeout (2 s) when another connection holds the database.
class KeyValueStore {
public:
    // Opens (creating if needed) `<dataFolder>/prefs.db`, creating the folder and
    // its parents if missing. On failure returns null and, when `error` is not null,
    // sets it to a line naming the file (or folder) and SQLite's or the OS's message.
    // `problem` (when not null) tells a damaged file and one that cannot be written apart from the rest.
    enum class OpenProblem { None, Folder, Damaged, ReadOnly, Other };
    static std::unique_ptr<KeyValueStore> Open(const std::string& dataFolder, std::string* error,
                                               OpenProblem* problem = nullptr);
    // Opens an existing `<dataFolder>/prefs.db` for reading only; every write then fails (and is kept, below).
    static std::unique_ptr<KeyValueStore> OpenReadOnly(const std::string& dataFolder, std::string* error);
    // What a running game uses: Open, except that a damaged file (not a database, truncated, malformed) is
    // moved aside as `prefs.db.damaged.N` and a new store created, and a file that can be read but not
    // written is opened read-only. Each of these, and a plain failure, adds one line to `notes`.
    static std::unique_ptr<KeyValueStore> OpenOrRecover(const std::string& dataFolder, std::vector<std::string>& notes);

    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // The stored value, or none if the key is absent (or on a read error, which
    // LastError then describes).
    std::optional<std::string> Get(const std::string& key) const;
    // The stored value, or `fallback` if the key is absent or unreadable.
    std::string GetString(const std::string& key, const std::string& fallback = {}) const;
    bool Has(const std::string& key) const;

    // Inserts or replaces. Returns true once the write is committed; on failure
    // returns false, the stored value is unchanged and LastError says why. Never throws.
    // A failed write is kept in memory (reads still give what is committed) and retried before every later write and
    // when the store closes, so a value is not lost once a lock is gone.
    bool Set(const std::string& key, const std::string& value);
    // Retries the kept writes; true when none is left.
    bool RetryPending();
    size_t PendingWrites() const { return pending_.size(); }
    bool ReadOnly() const { return readOnly_; }
    // Removes the key; removing an absent key succeeds. Failure as for Set.
    bool Delete(const std::string& key);

    // Numbers are stored as decimal text ("-42", "0.1"), readable by any tool.
    // A getter returns `fallback` when the key is absent or its text is not exactly
    // one number of that type (no spaces, no trailing characters, within range).
    int GetInt(const std::string& key, int fallback = 0) const;
    bool SetInt(const std::string& key, int value);
    // Written as the shortest text that reads back as the same float.
    float GetFloat(const std::string& key, float fallback = 0.0f) const;
    bool SetFloat(const std::string& key, float value);

    // The message of the most recent failed operation; empty if none failed yet.
    // Not cleared by later successes.
    const std::string& LastError() const { return lastError_; }
    // Full path of the database file.
    const std::string& Path() const { return path_; }

private:
    KeyValueStore(std::string path, sqlite3* db);
    bool Prepare(std::string* error);
    // Records `what` plus `reason`, or SQLite's current message when `reason` is null.
    void Fail(const std::string& what, const char* reason = nullptr) const;

    std::string path_;
    sqlite3* db_ = nullptr;
    // Prepared once, kept for the store's lifetime; reset after every use.
    sqlite3_stmt* getStmt_ = nullptr;
    sqlite3_stmt* hasStmt_ = nullptr;
    sqlite3_stmt* setStmt_ = nullptr;
    sqlite3_stmt* deleteStmt_ = nullptr;
    mutable std::string lastError_;
    bool readOnly_ = false;
    // Writes that failed, newest value per key, retried in key order.
    std::map<std::string, std::string> pending_;
    bool Write(const std::string& key, const std::string& value);
};

}  // namespace engine
