/*
 * Converts the saved profile to and from JSON by walking one table of members. Each table entry
 * pairs a key with a pointer to member and a range, and std::visit picks the handling for the
 * member's type. ToJson writes the entries in table order; FromJson gives each stored value to a
 * MemberReader, which converts it or reports a problem and goes on. Reading builds a separate
 * record, so the caller's profile changes only once the document has proved to be a JSON object.
 */
#include "game/core/PlayerDataEntity.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <variant>
#include <nlohmann/json.hpp>

#include "engine/content/JsonText.h"

namespace Tamblewick {

// Differs from a default-constructed record in the members set here; Pets in particular is an
// empty list rather than null.
PlayerDataEntity PlayerDataEntity::CreateNew() {
    PlayerDataEntity p;
    p.Name = "Player";
    p.Volume = 1;
    p.JoystickSize = 1;
    p.Pets = std::vector<int>();
    return p;
}

// FromJson does not call this, so Pets can still be null after a read when its key was absent,
// null or not a list. An existing list is left untouched, which makes repeated calls harmless.
void PlayerDataEntity::RepairData() {
    if (!Pets) Pets = std::vector<int>();
}

namespace {

using P = PlayerDataEntity;
template <class T>
using Field = T P::*;
using AnyField = std::variant<Field<std::string>, Field<int>, Field<float>, Field<bool>, Field<std::vector<int>>,
                              Field<std::optional<std::vector<int>>>, Field<ItemType>>;

// A double represents each 32-bit integer exactly, so comparing and clamping against these bounds
// loses nothing.
constexpr double kIntMin = std::numeric_limits<std::int32_t>::min();
constexpr double kIntMax = std::numeric_limits<std::int32_t>::max();

// Every stored member, once: its key, where it lives and the range a number must lie in. Writing and reading
// both walk this table, so a key exists in both or in neither.
struct Member {
    const char* key;
    AnyField field;
    double lo = kIntMin;
    double hi = kIntMax;
};

// A new stored member needs an entry here and, if its type is new, an alternative in AnyField with
// a matching case in MemberReader::Read. The order here is the order of keys in the written
// document.
const Member kMembers[] = {
    {"Name", &P::Name},
    {"Gold", &P::Gold, 0},
    {"Level", &P::Level, 0},
    {"SkinId", &P::SkinId},
    {"Key", &P::Key},
    {"Volume", &P::Volume, 0, 1},
    {"Skins", &P::Skins},
    {"CurLevetItem", &P::CurLevetItem},
    {"AdItem", &P::AdItem, static_cast<double>(ItemType::None), static_cast<double>(ItemType::WaterPool)},
    {"LevelSkinStep", &P::LevelSkinStep},
    {"JoystickSize", &P::JoystickSize, 0, 1},
    {"HasBuyNOAds", &P::HasBuyNOAds},
    {"GuideStage", &P::GuideStage},
    {"SceneBGId", &P::SceneBGId},
    {"PetId", &P::PetId},
    {"Pets", &P::Pets},
};

// Merges several lambdas into one callable so that std::visit can choose among them by argument
// type.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// A missing list is written as null, which FromJson skips, so "no list" and "empty list" stay
// distinct through a save and a load.
nlohmann::ordered_json ListJson(const std::optional<std::vector<int>>& list) {
    if (!list) return nullptr;
    return *list;
}

// A number as a double when it is one (integers of any width included).
std::optional<double> NumberOf(const nlohmann::json& v) {
    // Unsigned is tested first because is_number_integer is also true for unsigned values, and
    // reading a very large one as int64 would make it negative.
    if (v.is_number_unsigned()) return static_cast<double>(v.get<std::uint64_t>());
    if (v.is_number_integer()) return static_cast<double>(v.get<std::int64_t>());
    if (v.is_number_float()) return v.get<double>();
    return std::nullopt;
}

// A whole number in [lo, hi] exactly as stored, or none.
std::optional<int> WholeInRange(const nlohmann::json& v, double lo, double hi) {
    std::optional<double> d = NumberOf(v);
    // The range is checked before the cast, since converting a double outside the int range is
    // undefined. 12.0 passes as 12, while 12.5 gives none.
    if (!d || std::floor(*d) != *d || *d < lo || *d > hi) return std::nullopt;
    return static_cast<int>(*d);
}

// Cuts a UTF-8 string after `limit` characters, never inside one.
bool TrimCharacters(std::string& s, size_t limit) {
    size_t count = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a character, so only the other bytes are counted.
        if ((static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) continue;
        // The comparison uses the count before this character, so the cut falls where the first
        // surplus one starts. With limit 2, "aéb" has starts at bytes 0, 1 and 3, and is resized
        // to 3 bytes, keeping "aé" whole.
        if (count++ == limit) {
            s.resize(i);
            return true;
        }
    }
    return false;
}

// Reads one value into the member its table entry describes. It holds references to the entry and
// the problem list, so it must not outlive them; FromJson creates one per member and drops it at
// once.
class MemberReader {
public:
    MemberReader(const Member& m, std::vector<std::string>& problems) : m_(m), problems_(problems) {}

    void Read(const nlohmann::json& v, P& p) {
        std::visit(Overloaded{
                       [&](Field<std::string> f) { String(v, p.*f); },
                       [&](Field<int> f) { Int(v, p.*f); },
                       [&](Field<float> f) { Float(v, p.*f); },
                       [&](Field<bool> f) {
                           if (v.is_boolean()) p.*f = v.get<bool>();
                           else Problem("must be true or false; it keeps false");
                       },
                       [&](Field<std::vector<int>> f) { List(v, p.*f); },
                       [&](Field<std::optional<std::vector<int>>> f) {
                           // Read into a local list first, so a value that is not a list leaves
                           // the optional null instead of holding an empty list.
                           std::vector<int> list;
                           if (List(v, list)) p.*f = std::move(list);
                       },
                       [&](Field<ItemType> f) {
                           int n = 0;
                           if (!NumberOf(v)) return Problem("must be an item number; it keeps 0");
                           // An out-of-range number falls back to 0 rather than being clamped,
                           // because the nearest bound would be a different item.
                           if (auto whole = WholeInRange(v, m_.lo, m_.hi)) n = *whole;
                           else Problem("is not an item number; it keeps 0");
                           p.*f = static_cast<ItemType>(n);
                       },
                   },
                   m_.field);
    }

private:
    void Problem(const std::string& what) { problems_.push_back(std::string("\"") + m_.key + "\" " + what); }

    void String(const nlohmann::json& v, std::string& out) {
        if (!v.is_string()) return Problem("must be a string; it keeps its default");
        // The string is stored first and then cut in place, so an overlong name is shortened
        // rather than rejected.
        out = v.get<std::string>();
        if (TrimCharacters(out, P::MaxNameLength))
            Problem("is longer than " + std::to_string(P::MaxNameLength) + " characters; it is cut");
    }
    void Int(const nlohmann::json& v, int& out) {
        std::optional<double> d = NumberOf(v);
        if (!d) return Problem("must be a whole number; it keeps 0");
        // Fractions are refused rather than rounded: 2.5 leaves the member at its default.
        if (std::floor(*d) != *d) return Problem("must be a whole number, not " + v.dump() + "; it keeps 0");
        // Clamping comes before the cast, which keeps the conversion to int defined. A Gold of -5
        // has the lower bound 0, so it becomes 0 and adds a problem line.
        const double clamped = std::clamp(*d, m_.lo, m_.hi);
        if (clamped != *d)
            Problem("is out of range (" + v.dump() + "); it becomes " + std::to_string(static_cast<int>(clamped)));
        out = static_cast<int>(clamped);
    }
    void Float(const nlohmann::json& v, float& out) {
        std::optional<double> d = NumberOf(v);
        if (!d) return Problem("must be a number; it keeps 0");
        const double clamped = std::clamp(*d, m_.lo, m_.hi);
        if (clamped != *d) Problem("is out of range (" + v.dump() + "); it becomes " + nlohmann::json(clamped).dump());
        out = static_cast<float>(clamped);
    }
    // False when `v` is not a list at all (the member keeps its default).
    bool List(const nlohmann::json& v, std::vector<int>& out) {
        if (!v.is_array()) {
            Problem("must be a list of whole numbers; it keeps its default");
            return false;
        }
        std::vector<int> list;
        // The reservation is capped too, so an oversized array cannot force a large allocation up
        // front.
        list.reserve(std::min(v.size(), P::MaxListLength));
        size_t dropped = 0;
        for (const nlohmann::json& e : v) {
            std::optional<int> n = WholeInRange(e, kIntMin, kIntMax);
            // Bad entries do not use up the limit, and surplus good ones count as dropped. [3,
            // "x", 7.0, 2.5] yields {3, 7} with two dropped, reported in a single line.
            if (n && list.size() < P::MaxListLength) list.push_back(*n);
            else ++dropped;
        }
        if (dropped > 0)
            Problem("has " + std::to_string(dropped) +
                    " entries that are not 32-bit whole numbers or beyond the first " +
                    std::to_string(P::MaxListLength) + "; they are dropped");
        out = std::move(list);
        return true;
    }

    const Member& m_;
    std::vector<std::string>& problems_;
};

}  // namespace

std::string PlayerDataEntity::ToJson() const {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (const Member& m : kMembers) {
        // The two specific cases win over the generic one in overload resolution: optionals need
        // the null handling of ListJson, and ItemType is stored as its number.
        std::visit(Overloaded{
                       [&](Field<std::optional<std::vector<int>>> f) { j[m.key] = ListJson(this->*f); },
                       [&](Field<ItemType> f) { j[m.key] = static_cast<int>(this->*f); },
                       [&](auto f) { j[m.key] = this->*f; },
                   },
                   m.field);
    }
    // Replacement characters rather than an exception should a name ever hold broken UTF-8.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool PlayerDataEntity::FromJson(const std::string& text, const std::string& source, PlayerDataEntity& out,
                                std::vector<std::string>& problems) {
    // A false return comes only from the two checks that follow; later findings just add to
    // problems, so a caller must look there even after true.
    nlohmann::json j;
    if (!engine::ParseJsonText(text, source, j)) {
        problems.push_back("not valid JSON");
        return false;
    }
    if (!j.is_object()) {
        problems.push_back("the document is not a JSON object");
        return false;
    }
    // Size alone does not reject the document, which has already been parsed by now.
    if (text.size() > MaxDocumentBytes) problems.push_back("the document is larger than 1 MB");
    PlayerDataEntity p;
    for (const Member& m : kMembers) {
        auto it = j.find(m.key);
        // An absent key and an explicit null both keep the default without adding a problem.
        if (it == j.end() || it->is_null()) continue;
        MemberReader(m, problems).Read(*it, p);
    }
    // Every document this game writes has a skin list.
    if (!j.contains("Skins")) problems.push_back("\"Skins\" is missing; it reads as an empty list");
    // The replacement happens last and as a whole, so members absent from the document do not keep
    // old values from out.
    out = std::move(p);
    return true;
}

}  // namespace Tamblewick
