#pragma once

#include <memory>
#include <optional>
#include <string>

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
  static std::unique_ptr<KeyValueStore> Open(const std::string& dataFolder, std::string* error);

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
  bool Set(const std::string& key, const std::string& value);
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
};

}  // namespace engine
