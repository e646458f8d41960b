#pragma once
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

// What the map characters mean and the measures the level construction and the path-finder expect; shared by
// the importer's reading, checking and building steps.
namespace Tamblewick::MapLegend {

using Json = nlohmann::ordered_json;

inline constexpr std::string_view kCharacters = "#=O. PShgBw~kAIT123456789|-^<>vn*";
inline constexpr double kPi = 3.14159265358979323846;

// Layers and masks the level construction and the path-finder expect.
inline constexpr int kLayerDoor = 10;
inline constexpr int kLayerInWall = 11;
inline constexpr int kLayerOutWall = 12;
inline constexpr int kLayerFloor = 17;
// Doors stay out of the obstacles: paths lead through doorways.
inline constexpr int kObstacleMask = (1 << kLayerInWall) | (1 << kLayerOutWall);
inline constexpr int kGroundMask = 1 << kLayerFloor;

inline constexpr double kFloorThickness = 0.2;    // [wu] floor slabs, top at y = 0
inline constexpr double kDoorHeight = 2.6;        // [wu]
inline constexpr double kDoorLift = 0.1;          // [wu] gap under a door so it swings free of the floor
inline constexpr double kDoorGap = 0.1;           // [wu] door leaf is this much narrower than its doorway
inline constexpr double kMinDoorway = 3.0;        // [wu] a capsule of radius 0.8 needs 3 to pass
inline constexpr double kCharacterRadius = 0.8;   // [wu] also the graph's obstacle radius (diameter 1.6)
inline constexpr double kMaxClimb = 0.6;          // [wu] largest step between graph nodes
inline constexpr double kMaxSlopeGradient = 0.5;  // rise per run; steeper breaks the graph's climb limit on small cells
inline constexpr double kGraphMargin = 2.0;       // [wu] graph border outside the map
inline constexpr double kMinTeleportDistance = 15.0;  // [wu] pair ends closer than this barely move anyone

inline constexpr const char* kWallMaterial = "Tamblewick/Materials/build/wall/wall_brick";
inline constexpr const char* kFloorMaterial = "Tamblewick/Materials/build/floor/floor_wood";
inline constexpr const char* kDoorMaterial = "Tamblewick/Materials/build/door/door_oak";

struct ItemKind {
    char c;
    const char* group;
    const char* prefab;
};
inline constexpr ItemKind kItems[] = {
    {'g', "GoldObjs", "Gold"},       {'B', "GoldBrickObjs", "GoldBrick"}, {'w', "WaterSpotObjs", "WaterSpot"},
    {'k', "KeyObjs", "Key"},         {'A', "AccObjs", "Accelerate"},      {'I', "InvisibleObjs", "Invisible"},
    {'T', "ThroughObjs", "Through"},
};

inline bool IsWall(char c) { return c == '#' || c == '=' || c == 'O'; }
inline bool IsSlope(char c) { return c == '<' || c == '>' || c == 'v' || c == 'n'; }
inline bool IsDoor(char c) { return c == '|' || c == '-'; }
inline bool IsCharacter(char c) { return c == 'P' || c == 'S' || c == 'h'; }
inline bool IsTeleport(char c) { return c >= '1' && c <= '9'; }
inline bool IsItem(char c) {
    for (const ItemKind& k : kItems)
        if (k.c == c) return true;
    return false;
}

// A map character as an error line shows it.
std::string Shown(char c);

}  // namespace Tamblewick::MapLegend
