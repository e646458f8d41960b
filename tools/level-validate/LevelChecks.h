#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/match/CameraViewInfo.h"

namespace engine {
class GridGraph;
class Transform;
}  // namespace engine

namespace Tamblewick {

// Checks of a built level that the validator runs. Each returns one line per problem found (empty: the
// level passes). The grid checks compare the level's path-finding grid with a fine probe grid of the same
// settings, which stands for where a character's capsule can really go.
class LevelChecks {
public:
    using Problems = std::vector<std::string>;

    static constexpr float kFineNode = 0.25f;       // [wu] cell of the probe grid
    static constexpr float kMinGap = 3.0f;          // [wu] narrowest gap a character may enter
    static constexpr float kBossRoute = 5.0f;       // [wu] narrowest route on a map a boss level can fall on
    static constexpr float kLargeLevelArea = 1600;  // [wu²] walkable ground from which seekers may be named

    // Opaque faces of boxes and discs of differently coloured objects that share a plane, face the same way
    // and overlap: they flicker.
    static Problems CoplanarFaces(engine::Transform* root);

    // The probe grid: the level grid's settings with kFineNode cells over the same area, scanned.
    static std::unique_ptr<engine::GridGraph> FineGrid(const engine::GridGraph& level);
    // [wu] for every probe node: the narrowest width of free ground through it, along the grid's x and z,
    // from obstacle to obstacle (or to the edge of the ground); 0 for blocked nodes.
    static std::vector<float> PassageWidths(const engine::GridGraph& fine);

    // Ground a character can reach that no node of the level grid's main part is near: computer characters
    // could never follow there.
    static Problems UnreachedGround(const engine::GridGraph& level, const engine::GridGraph& fine);
    // Ground narrower than minWidth that a character can enter.
    static Problems NarrowGaps(const engine::GridGraph& fine, const std::vector<float>& widths, float minWidth,
                               const std::string& what);
    // Walkable nodes of the level grid whose ground is narrower than minWidth (routes the graph offers).
    static Problems NarrowRoutes(const engine::GridGraph& level, const engine::GridGraph& fine,
                                 const std::vector<float>& widths, float minWidth, const std::string& what);

    // Named starts: "Player" never (the player's character is drawn at random so retries differ);
    // "Seeker" only on levels with at least kLargeLevelArea of walkable ground.
    static Problems NamedStarts(engine::Transform* root, float walkableArea);
    // The overview seen through a real camera of the given field of view and near plane, with the preset
    // fitted as the camera manager fits it, on 9:16 and 9:19.5 portrait screens, with the level unturned
    // and turned by 45 degrees (replays): every corner of its walls and floors inside the picture.
    static Problems OverviewShowsLevel(engine::Transform* root, const CameraViewInfo& preset, float fovDegrees,
                                       float nearClip, float farClip);
    // The award level holds gold and no item that needs the key and special-item set-up.
    static Problems AwardItems(engine::Transform* root);
};

}  // namespace Tamblewick
