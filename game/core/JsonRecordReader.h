#pragma once
// Reads the members of one JSON record into typed fields. Include only from .cpp files (it brings in the
// JSON library).
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>
#include <nlohmann/json.hpp>

namespace Tamblewick {

// A missing key (or null) keeps the member's default; a key of the wrong type records the first problem
// ("\"Price\" must be an integer") and is skipped, so the caller can report one line and give up.
// Keys that are not members are never looked at, so they are ignored.
class JsonRecordReader {
public:
    explicit JsonRecordReader(const nlohmann::json& record) : record_(record) {
        if (!record_.is_object()) Fail("a record must be a JSON object");
    }

    void Int(const char* key, int& out) {
        const nlohmann::json* v = Find(key);
        if (!v) return;
        if (!IsInt32(*v)) return Fail(Quote(key) + " must be a 32-bit integer");
        out = v->get<int>();
    }
    template <class E>
    void Enum(const char* key, E& out) {
        int n = static_cast<int>(out);
        Int(key, n);
        out = static_cast<E>(n);
    }
    void Float(const char* key, float& out) {
        const nlohmann::json* v = Find(key);
        if (!v) return;
        if (!v->is_number()) return Fail(Quote(key) + " must be a number");
        const double d = v->get<double>();
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
            return Fail(Quote(key) + " is beyond the range of a float");
        out = static_cast<float>(d);
    }
    void Bool(const char* key, bool& out) {
        const nlohmann::json* v = Find(key);
        if (!v) return;
        if (!v->is_boolean()) return Fail(Quote(key) + " must be true or false");
        out = v->get<bool>();
    }
    void String(const char* key, std::string& out) {
        const nlohmann::json* v = Find(key);
        if (!v) return;
        if (!v->is_string()) return Fail(Quote(key) + " must be a string");
        out = v->get<std::string>();
    }
    void IntList(const char* key, std::vector<int>& out) {
        const nlohmann::json* v = Find(key);
        if (!v) return;
        ReadIntArray(key, *v, out);
    }
    // Null or missing: no list.
    void OptionalIntList(const char* key, std::optional<std::vector<int>>& out) {
        const nlohmann::json* v = Find(key);
        if (!v) {
            out.reset();
            return;
        }
        std::vector<int> list;
        if (ReadIntArray(key, *v, list)) out = std::move(list);
    }
    void StringList(const char* key, std::vector<std::string>& out) {
        const nlohmann::json* v = Find(key);
        if (!v) return;
        if (!v->is_array()) return Fail(Quote(key) + " must be a list of strings");
        std::vector<std::string> list;
        for (const auto& e : *v) {
            if (!e.is_string()) return Fail(Quote(key) + " must be a list of strings");
            list.push_back(e.get<std::string>());
        }
        out = std::move(list);
    }

    bool Has(const char* key) const { return Find(key) != nullptr; }
    bool ok() const { return problem_.empty(); }
    // The first problem met, e.g. "\"Price\" must be a 32-bit integer".
    const std::string& problem() const { return problem_; }

private:
    const nlohmann::json* Find(const char* key) const {
        if (!record_.is_object()) return nullptr;
        auto it = record_.find(key);
        if (it == record_.end() || it->is_null()) return nullptr;
        return &*it;
    }
    static bool IsInt32(const nlohmann::json& v) {
        if (v.is_number_unsigned())
            return v.get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<std::int32_t>::max());
        if (!v.is_number_integer()) return false;
        const auto n = v.get<std::int64_t>();
        return n >= std::numeric_limits<std::int32_t>::min() && n <= std::numeric_limits<std::int32_t>::max();
    }
    bool ReadIntArray(const char* key, const nlohmann::json& v, std::vector<int>& out) {
        if (!v.is_array()) {
            Fail(Quote(key) + " must be a list of integers");
            return false;
        }
        std::vector<int> list;
        list.reserve(v.size());
        for (const auto& e : v) {
            if (!IsInt32(e)) {
                Fail(Quote(key) + " must be a list of 32-bit integers");
                return false;
            }
            list.push_back(e.get<int>());
        }
        out = std::move(list);
        return true;
    }
    static std::string Quote(const char* key) { return std::string("\"") + key + "\""; }
    void Fail(std::string problem) {
        if (problem_.empty()) problem_ = std::move(problem);
    }

    const nlohmann::json& record_;
    std::string problem_;
};

}  // namespace Tamblewick
