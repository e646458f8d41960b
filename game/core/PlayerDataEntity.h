#pragma once
#include <optional>
#include <string>
#include <vector>

#include "game/core/GameEnums.h"

namespace Tamblewick {

// The saved profile: one JSON object under "PlayerData" whose keys are exactly these member names.
// Member defaults are those of a record read from a document that lacks the key (0, false, no list);
// CreateNew() gives the first-start profile.
struct PlayerDataEntity {
    std::string Name;
    int Gold = 0;
    int Level = 0;   // index of the level to play next, from 0; keeps growing
    int SkinId = 0;  // chosen skin
    int Key = 0;
    float Volume = 0;                              // sound on while |Volume| > 0.01; holds 0 or 1
    std::vector<int> Skins;                        // owned skin ids, in order of acquisition
    std::optional<std::vector<int>> CurLevetItem;  // ItemType numbers found at the current Level; null = none
    ItemType AdItem = ItemType::None;              // power-up earned with a video for the next match start
    int LevelSkinStep = 0;                         // Level + 1 of the last win that advanced the skin bar
    float JoystickSize = 0;                        // 0..1; the joystick is scaled by 0.5 + 0.5 × this
    bool HasBuyNOAds = false;
    int GuideStage = 0;
    int SceneBGId = 0;
    int PetId = 0;                         // chosen pet; 0 or below = none
    std::optional<std::vector<int>> Pets;  // owned pet ids; null in profiles older than pets

    // First start: "Player", sound on, joystick size 1, empty skin and pet lists.
    static PlayerDataEntity CreateNew();

    // Profiles written before pets existed: a missing Pets becomes an empty list. Nothing else is mended.
    void RepairData();

    // Limits of what is read back: a longer name is cut, a longer list keeps its first entries, and a
    // larger document is reported (it is read, trimmed by the two limits above).
    static constexpr size_t MaxNameLength = 64;  // characters
    static constexpr size_t MaxListLength = 10000;
    static constexpr size_t MaxDocumentBytes = 1 << 20;

    // The document, members in declaration order, a missing list as null.
    std::string ToJson() const;
    // Reads a stored document member by member, into a fresh record that replaces `out`: a member of the
    // wrong type keeps its default, an out-of-range number is clamped to its range, bad list entries are
    // dropped, a missing Skins reads as an empty list, and each of these adds one line to `problems`
    // naming the member. Integral numbers written as 12.0 read as integers. False only when the text is not
    // a JSON object at all (`out` unchanged, the reason in `problems`). `source` names the document in the
    // lines.
    static bool FromJson(const std::string& text, const std::string& source, PlayerDataEntity& out,
                         std::vector<std::string>& problems);
};

}  // namespace Tamblewick
