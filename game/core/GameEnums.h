#pragma once
// The game's vocabulary. Every value is a plain 32-bit signed number: the profile stores ItemType as its
// number and tables compare numbers, so never renumber a value.
#include <cstdint>

namespace Tamblewick {

// State of a character during play; Search and Warning are the alert states of computer seekers.
enum class RolePlayState : std::int32_t { Normal = 0, Caught = 1, Search = 2, Warning = 3 };

// Value written to the character animation parameter "State".
enum class AnimState : std::int32_t {
    None = 0,
    Idle = 1,
    Walk = 2,
    Facepalm = 3,
    Dispirited = 4,
    Dance = 5,
    Show = 6,
    BossShow = 7,
    Swim = 8,
    SwimIdle = 9,
};

// Who drives a character.
enum class RoleBaseType : std::int32_t { Player = 0, AI = 1 };

// Side of a character; a character is a seeker when its value is above People.
enum class RolePlayType : std::int32_t { People = 0, Seeker = 1, Boos = 2 };

// Keys of the game event bus.
enum class GameEventType : std::int32_t {
    InitLevel = 0,
    Prepare = 1,
    StartGame = 2,
    PauseGame = 3,
    EndGame = 4,
    ItemEvent = 5,
    CaughtEvent = 6,
    SetLevelInfo = 7,
    RescuedEvent = 8,
    ChangeSkin = 9,
    UpdateSkinCfg = 10,
    ChangePet = 11,
};

// Phase of the current level.
enum class LevelGameState : std::int32_t { Init = 0, Prepare = 1, Playing = 2, End = 3 };

// Physics and rendering layers (0..31). Constants rather than an enumeration because they go straight
// into GameObject::SetLayer and layer masks (1 << Layer::Player).
struct Layer {
    static constexpr int Player = 8;
    static constexpr int AI = 9;
    static constexpr int Door = 10;
    static constexpr int InWall = 11;
    static constexpr int OutWall = 12;
    static constexpr int Hide = 13;  // never drawn by the player's camera
    static constexpr int Floor = 17;
};

// Material family in the resource catalogue; Boss has no material list.
enum class MaterialType : std::int32_t { People = 0, Wall = 1, Floor = 2, Door = 3, Boss = 4 };

// Camera preset.
enum class CameraViewType : std::int32_t { Level = 0, People = 1, Observe = 2, OpeningSeeker = 3 };

// Kind of level item; also the power-up earned with a video (profile AdItem).
enum class ItemType : std::int32_t {
    None = 0,
    Gold = 1,
    GoldBrick = 2,
    Teleport = 3,
    WaterSpot = 4,
    Key = 5,
    Accelerate = 6,
    Through = 7,
    Invisible = 8,
    Cage = 9,
    WaterPool = 10,
};

// Visual effect kind (PrefabsManager::CreateEffect / GetEffect).
enum class EffectType : std::int32_t {
    GoldStar = 0,
    GoldStar2 = 1,
    GoldBrickRoll = 2,
    Acc = 3,
    AccUseStar = 4,
    Victory = 5,
    Through = 6,
    ThroughUseStar = 7,
    AccTrailing = 8,
    Cage = 9,
    InUseStar = 10,
    FootPrint = 11,
};

// Kind of trace a hider leaves for computer seekers.
enum class ItemEventType : std::int32_t { None = 0, Dust = 1, FootPrint = 2, Door = 3, Save = 4, Gold = 5, Warn = 6 };

// Why a level was lost: too few hiders caught, or the player was caught.
enum class EnumLoseCause : std::int32_t { NoEnough = 0, GetCaught = 1 };

// Kind of the current level.
enum class LevelType : std::int32_t { Normal = 0, Boss = 1, Award = 2 };

// Level state reported to analytics.
enum class EnumTdLevelState : std::int32_t { Start = 0, Fail = 1, Win = 2, Res = 3 };

// Attachment slot of a skin part.
enum class EnumBody : std::int32_t { Head = 0, Neck = 1, Trunk = 2 };

// Curve of a counting number display.
enum class ChangeType : std::int32_t { Linear = 0, Easein = 1, Easeout = 2 };

// Behaviour state and animation value of the pet. They belong to PetController, which names them
// PetController::PetState / PetAnimState through aliases; they live here so the vocabulary stays in one file.
enum class PetState : std::int32_t { None = 0, Idle = 1, Run = 2 };
enum class PetAnimState : std::int32_t { None = 0, Idle = 1, Run = 2, Dance = 3 };

// Value names as analytics reports them ("Win", "GetCaught").
constexpr const char* EnumName(EnumTdLevelState s) {
    switch (s) {
        case EnumTdLevelState::Start: return "Start";
        case EnumTdLevelState::Fail: return "Fail";
        case EnumTdLevelState::Win: return "Win";
        case EnumTdLevelState::Res: return "Res";
    }
    return "";
}
constexpr const char* EnumName(EnumLoseCause c) {
    switch (c) {
        case EnumLoseCause::NoEnough: return "NoEnough";
        case EnumLoseCause::GetCaught: return "GetCaught";
    }
    return "";
}

}  // namespace Tamblewick
