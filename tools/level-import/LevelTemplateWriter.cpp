/*
 * Converts the map's cells into a JSON tree of prefab references and scaled cubes. Build makes one
 * pass over the grid for objects that fill a single cell, takes doors from the map's door runs and
 * slopes from its slope list, and gets merged rectangles from a CellMerger for pools, walls,
 * platforms and floors. Cell coordinates become positions through the map's X and Z, and vectors
 * are rounded on the way into the JSON. The finished tree is counted last, which may add warnings
 * to the map.
 */
#include "tools/level-import/LevelTemplateWriter.h"

#include <cmath>
#include <map>

#include "tools/level-import/CellMerger.h"
#include "tools/level-import/LevelMapLegend.h"

namespace Tamblewick {

using namespace MapLegend;

namespace {

// Rounds to four decimals. -0.00001 rounds to negative zero, which equals 0.0 and is replaced by
// it; otherwise the template would show "-0.0".
double R(double v) {
    double r = std::round(v * 10000.0) / 10000.0;
    return r == 0.0 ? 0.0 : r;
}
Json Vec(double x, double y, double z) { return Json::array({R(x), R(y), R(z)}); }

Json Renderer(const char* material) {
    return {{"type", "MeshRenderer"}, {"mesh", "cube"}, {"materials", Json::array({material})}};
}
Json Box() { return {{"type", "BoxCollider"}}; }
Json Group(const std::string& name, Json children) { return {{"name", name}, {"children", std::move(children)}}; }
// Walls and floors never move: the renderer merges them per material instead of drawing each box.
Json StaticGroup(const std::string& name, Json children) {
    Json g = Group(name, std::move(children));
    g["components"] = Json::array({{{"type", "StaticBatchRoot"}}});
    return g;
}

}  // namespace

LevelTemplateWriter::Json LevelTemplateWriter::Build() {
    // One merger serves pools, walls and floors.
    const CellMerger merger(map_);
    CellObjects cells = GatherCells();
    // Groups are written even when they have no children. The items lookups find an array for each
    // group because GatherCells creates them all up front.
    Json children = Json::array({
        Group("ScanPoints", cells.scans),
        Group("PeopleObjs", cells.people),
        Group("DoorObjs", Doors()),
        Group("GoldObjs", cells.items["GoldObjs"]),
        Group("GoldBrickObjs", cells.items["GoldBrickObjs"]),
        Group("WaterSpotObjs", cells.items["WaterSpotObjs"]),
        Group("WaterPoolObjs", Pools(merger)),
        Group("KeyObjs", cells.items["KeyObjs"]),
        Group("TeleportObjs", cells.teleports),
        Group("AccObjs", cells.items["AccObjs"]),
        Group("InvisibleObjs", cells.items["InvisibleObjs"]),
        Group("ThroughObjs", cells.items["ThroughObjs"]),
        StaticGroup("WallObjs", Walls(merger)),
        StaticGroup("FloorObjs", Floors(merger)),
        PathGraph(),
    });
    Json level = {
        {"name", map_.name}, {"components", Json::array({{{"type", "LevelController"}}})}, {"children", children}};
    // Counts the children of the finished tree, so it has to come after all groups are in place.
    WarnOutsideGuide(level);
    return level;
}

// Dividing by 2.0 keeps half cells: a rectangle at column 4 that is 3 wide has its centre at 5.5.
double LevelTemplateWriter::RectX(const LevelMap::Rect& q) const { return map_.X(q.col + q.cols / 2.0); }
double LevelTemplateWriter::RectZ(const LevelMap::Rect& q) const { return map_.Z(q.row + q.rows / 2.0); }

LevelTemplateWriter::CellObjects LevelTemplateWriter::GatherCells() const {
    CellObjects out;
    Json player = Json::array(), seekers = Json::array(), hiders = Json::array();
    // A group without items in the map must still be an empty array; operator[] on a missing key
    // would give null.
    for (const ItemKind& k : kItems) out.items[k.group] = Json::array();
    // Keyed by digit, so pairs come out in digit order wherever they stand in the grid. A new
    // entry starts as null, and push_back turns it into an array.
    std::map<char, Json> pairs;
    for (int r = 0; r < map_.rows; ++r)
        for (int c = 0; c < map_.cols; ++c) {
            char ch = map_.grid[r][c];
            double x = map_.X(c + 0.5), z = map_.Z(r + 0.5);
            if (ch == '*') out.scans.push_back({{"name", "Scan"}, {"position", Vec(x, 1, z)}});
            // Passing x before z to atan2 measures the angle from +z: at x = -5, z = -5 it is
            // atan2(5, 5), a yaw of 45. The exact centre has no direction to face and gets 0.
            if (IsCharacter(ch)) {
                // Face the middle of the level, in whole degrees (0 looks along +z, 90 along +x).
                double yaw = (x == 0 && z == 0) ? 0.0 : std::round(std::atan2(-x, -z) * 180.0 / kPi);
                Json person = {{"template", "Tamblewick/Prefabs/Role/Role"},
                               {"name", ch == 'P'   ? "Player"
                                        : ch == 'S' ? "Seeker"
                                                    : "People"},
                               {"position", Vec(x, 0, z)},
                               {"rotation", Vec(0, yaw, 0)}};
                (ch == 'P' ? player : ch == 'S' ? seekers : hiders).push_back(person);
            }
            for (const ItemKind& k : kItems)
                if (ch == k.c)
                    out.items[k.group].push_back(
                        {{"template", std::string("Tamblewick/Prefabs/Item/") + k.prefab}, {"position", Vec(x, 0, z)}});
            if (IsTeleport(ch))
                pairs[ch].push_back({{"template", "Tamblewick/Prefabs/Item/Teleport"}, {"position", Vec(x, 0, z)}});
        }
    // Player first, then the designated seekers (a boss level makes the first of them its boss), then hiders.
    out.people = player;
    // Appended one by one, since pushing the whole array would nest it as a single child.
    for (auto& p : seekers) out.people.push_back(p);
    for (auto& p : hiders) out.people.push_back(p);

    out.teleports = Json::array();
    // One child per digit, so the guide check counts pairs, not ends: 1, 1, 2, 2 in the grid count
    // as 2.
    for (auto& [digit, ends] : pairs) out.teleports.push_back(Group(std::string("TeleportPair") + digit, ends));
    return out;
}

// The leaf is described lying along x, and a run in the other direction is turned by 90 degrees.
// Its centre is at 0.1 + 1.3 = 1.4, so it spans 0.1 to 2.7 in height.
LevelTemplateWriter::Json LevelTemplateWriter::Doors() const {
    Json doors = Json::array();
    for (const LevelMap::DoorRun& d : map_.DoorRuns()) {
        const LevelMap::Rect run = d.cells();
        const int width = d.end - d.begin;
        Json door = {{"name", "Door"},
                     {"layer", kLayerDoor},
                     {"position", Vec(RectX(run), kDoorLift + kDoorHeight / 2, RectZ(run))}};
        if (!d.alongX) door["rotation"] = Vec(0, 90, 0);
        // A run of 6 cells of 0.5 gives a leaf 2.9 long. The hinge anchor below needs no such sum:
        // -0.5 is the end of the unit cube that this scale stretches.
        door["scale"] = Vec(width * map_.cell - kDoorGap, kDoorHeight, 0.2);
        door["components"] = Json::array({
            {{"type", "Rigidbody"}, {"mass", 2}, {"useGravity", false}},
            Box(),
            {{"type", "HingeJoint"},
             {"anchor", Vec(-0.5, 0, 0)},
             {"axis", Vec(0, 1, 0)},
             {"useLimits", true},
             {"minLimit", -120},
             {"maxLimit", 120},
             {"useSpring", true},
             {"spring", 4},
             {"damper", 1}},
            {{"type", "DoorController"}},
            Renderer(kDoorMaterial),
        });
        doors.push_back(door);
    }
    return doors;
}

// Only x and z are stretched to the rectangle; the y scale stays 1 whatever the pool's size.
LevelTemplateWriter::Json LevelTemplateWriter::Pools(const CellMerger& merger) const {
    Json pools = Json::array();
    for (const LevelMap::Rect& q : merger.GreedyRects('~'))
        pools.push_back({{"template", "Tamblewick/Prefabs/Item/WaterPool"},
                         {"position", Vec(RectX(q), 0, RectZ(q))},
                         {"scale", Vec(q.cols * map_.cell, 1, q.rows * map_.cell)}});
    return pools;
}

LevelTemplateWriter::Json LevelTemplateWriter::Walls(const CellMerger& merger) const {
    Json walls = Json::array();
    // Each kind is merged separately because a box has one height and one layer. Centring at h / 2
    // stands the walls on y = 0. Both wall layers are in kObstacleMask.
    for (char kind : {'#', '=', 'O'}) {
        const double h = kind == '#' ? map_.wallHeight : kind == '=' ? map_.lowWallHeight : map_.outerWallHeight;
        for (const LevelMap::Rect& q : merger.WallRects(kind))
            walls.push_back({{"name", "Wall"},
                             {"layer", kind == 'O' ? kLayerOutWall : kLayerInWall},
                             {"position", Vec(RectX(q), h / 2, RectZ(q))},
                             {"scale", Vec(q.cols * map_.cell, h, q.rows * map_.cell)},
                             {"components", Json::array({Renderer(kWallMaterial), Box()})}});
    }
    // Slopes and platforms join the walls' group but carry the floor layer, the one in
    // kGroundMask. With a platform height of 1, the boxes below are 1.2 tall and centred at 0.4,
    // so they reach from -0.2 to 1.
    for (size_t i = 0; i < map_.slopes.size(); ++i) walls.push_back(Slope(i));
    // Platforms are solid from the floor's underside to their top: nothing may walk beneath them. They
    // are walked on (floor layer) but wear the walls' material, so a gallery stands out from the floor.
    for (const LevelMap::Rect& q : merger.GreedyRects('^'))
        walls.push_back({{"name", "Platform"},
                         {"layer", kLayerFloor},
                         {"position", Vec(RectX(q), (map_.platformHeight - kFloorThickness) / 2, RectZ(q))},
                         {"scale", Vec(q.cols * map_.cell, map_.platformHeight + kFloorThickness, q.rows * map_.cell)},
                         {"components", Json::array({Renderer(kWallMaterial), Box()})}});
    return walls;
}

// Slopes: a slab whose top face runs from the floor at the low end to the platform top at
// the high end, thick enough to fill the wedge below (its ends sink into floor and platform).
LevelTemplateWriter::Json LevelTemplateWriter::Slope(size_t i) const {
    // slopes and slopeKinds run in parallel: the same index must mean the same slope in both.
    const LevelMap::Rect& q = map_.slopes[i];
    const char kind = map_.slopeKinds[i];
    const bool alongX = kind == '>' || kind == '<';
    // run is the horizontal length in the climbing direction, across the width. Swapping them
    // would change the angle as well as the size.
    const double run = (alongX ? q.cols : q.rows) * map_.cell, across = (alongX ? q.rows : q.cols) * map_.cell;
    const double h = map_.platformHeight;
    const double a = std::atan2(h, run), deg = a * 180.0 / kPi;
    // Measured straight down, a slab this thick is h deep, so its underside meets y = 0 at the
    // high end. With h = 1 and run = 2 the angle is about 26.57 degrees and the thickness about
    // 0.894.
    const double thick = h * std::cos(a);
    // Unit step in the climbing direction: '>' rises towards +x, '<' towards -x, 'n' towards +z
    // and 'v' towards -z. The centre shifts this way because the top face's normal leans back
    // towards the low end.
    const double dx = kind == '>' ? 1 : kind == '<' ? -1 : 0, dz = kind == 'n' ? 1 : kind == 'v' ? -1 : 0;
    // Top-face centre minus half the thickness along the face normal (-d sin a, cos a).
    const double px = RectX(q) + dx * std::sin(a) * thick / 2, pz = RectZ(q) + dz * std::sin(a) * thick / 2;
    // The top face's middle is at h / 2; for h = 1 and run = 2 the centre ends up at 0.5 - 0.4 =
    // 0.1.
    const double py = h / 2 - std::cos(a) * thick / 2;
    // The signs lift the high end: a positive turn about z raises +x, while a negative turn about
    // x raises +z.
    Json rot = kind == '>'   ? Vec(0, 0, deg)
               : kind == '<' ? Vec(0, 0, -deg)
               : kind == 'n' ? Vec(-deg, 0, 0)
                             : Vec(deg, 0, 0);
    // Length of the sloping face, not of its footprint, so the tilted top still spans the full
    // run: about 2.236 for run 2 and height 1.
    const double len = std::hypot(run, h);
    // Its high end sinks into the platform: sides a hair inside the platform's, never in their plane.
    constexpr double kSideInset = 0.02;
    const double wide = across - kSideInset;
    return {{"name", "Slope"},
            {"layer", kLayerFloor},
            {"position", Vec(px, py, pz)},
            {"rotation", rot},
            {"scale", alongX ? Vec(len, thick, wide) : Vec(wide, thick, len)},
            {"components", Json::array({Renderer(kWallMaterial), Box(), {{"type", "LevelSlope"}}})}};
}

LevelTemplateWriter::Json LevelTemplateWriter::Floors(const CellMerger& merger) const {
    Json floors = Json::array();
    // Half the thickness below zero puts the slab's top exactly at y = 0, where walls and
    // characters are placed.
    for (const LevelMap::Rect& q : merger.GreedyRects(0))
        floors.push_back({{"name", "Floor"},
                          {"layer", kLayerFloor},
                          {"position", Vec(RectX(q), -kFloorThickness / 2, RectZ(q))},
                          {"scale", Vec(q.cols * map_.cell, kFloorThickness, q.rows * map_.cell)},
                          {"components", Json::array({Renderer(kFloorMaterial), Box()})}});
    return floors;
}

LevelTemplateWriter::Json LevelTemplateWriter::PathGraph() const {
    // Rounds up to whole cells so the border is at least kGraphMargin: 4 cells of 0.5, or 7 of
    // 0.3. The small subtraction keeps a quotient that lands just above a whole number from adding
    // a cell.
    const int margin = static_cast<int>(std::ceil(kGraphMargin / map_.cell - 1e-9));
    // The margin counts on both sides, so 40 columns with a margin of 4 give a width of 48. The
    // masks come out as 2048 + 4096 = 6144 for obstacles and 131072 for ground.
    Json graph = {{"width", map_.cols + 2 * margin}, {"depth", map_.rows + 2 * margin},  {"nodeSize", R(map_.cell)},
                  {"maxClimb", kMaxClimb},           {"diameter", 2 * kCharacterRadius}, {"height", 2},
                  {"obstacleMask", kObstacleMask},   {"groundMask", kGroundMask}};
    return {{"name", "A*"}, {"components", Json::array({{{"type", "Pathfinder"}, {"graphs", Json::array({graph})}}})}};
}

void LevelTemplateWriter::WarnOutsideGuide(const Json& level) {
    struct Range {
        const char* group;
        int lo, hi;
    };
    // Both limits are inclusive: 8 and 30 GoldObjs pass silently, 7 gives a warning. A hi of 99
    // makes the message say "at least".
    const Range ranges[] = {{"PeopleObjs", 5, 10},    {"GoldObjs", 8, 30},    {"GoldBrickObjs", 1, 4},
                            {"WaterSpotObjs", 2, 5},  {"KeyObjs", 1, 99},     {"AccObjs", 1, 99},
                            {"InvisibleObjs", 1, 99}, {"ThroughObjs", 1, 99}, {"TeleportObjs", 1, 3},
                            {"ScanPoints", 4, 8}};
    for (const Range& g : ranges) {
        int n = GroupCount(level, g.group);
        const std::string group = g.group;
        // Award maps skip these five groups whatever their count; people, gold, water spots and
        // scan points are still checked.
        if (map_.award && (group == "KeyObjs" || group == "AccObjs" || group == "InvisibleObjs" ||
                           group == "ThroughObjs" || group == "TeleportObjs"))
            continue;
        if (n < g.lo || n > g.hi)
            map_.warnings.push_back(map_.file + ": warning: " + std::string(g.group) + " has " + std::to_string(n) +
                                    "; the level guide asks for " +
                                    (g.hi == 99 ? "at least " + std::to_string(g.lo)
                                                : std::to_string(g.lo) + " to " + std::to_string(g.hi)));
    }
}

// Looks only at the root's direct children, which must be objects, and takes the first match that
// has children. An empty group and a missing one both give 0.
int LevelTemplateWriter::GroupCount(const Json& level, const std::string& group) {
    if (!level.is_object() || !level.contains("children")) return 0;
    for (const Json& child : level["children"])
        if (child.value("name", std::string()) == group && child.contains("children"))
            return static_cast<int>(child["children"].size());
    return 0;
}

}  // namespace Tamblewick
