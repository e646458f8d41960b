#pragma once
#include <string>

namespace engine {

// The running engine's persistent key-value store of strings (prefs.db in the data folder).
// Every write is one durable transaction; failures are error lines and return false.
class PlayerPrefs {
public:
    static std::string GetString(const std::string& key, const std::string& fallback = "");
    static bool SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static bool DeleteKey(const std::string& key);
    static int GetInt(const std::string& key, int fallback = 0);
    static bool SetInt(const std::string& key, int value);
    static float GetFloat(const std::string& key, float fallback = 0);
    static bool SetFloat(const std::string& key, float value);
    // False when there is no store or it can only be read: writes will fail (and be retried).
    static bool CanWrite();
};

}  // namespace engine
