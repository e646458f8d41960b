// Builds every shipped level headless, on its foundation, and reports what play relies on: the named groups
// and their counts, the walkable part of the path-finding grid, whether characters and items stand on
// walkable ground, how often a hiding place behind an inner wall is found from each scan point, faces that
// flicker, ground the grid cannot reach, gaps too narrow to enter, named starts, the award level's items,
// and room for the boss on maps a boss level can fall on. Exits 1 when a level is broken.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/content/JsonText.h"
#include "engine/content/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/nav/GridGraph.h"
#include "engine/nav/Pathfinder.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/characters/RoleController.h"
#include "game/core/ConfigLoader.h"
#include "game/core/DataManager.h"
#include "game/flow/LevelChoice.h"
#include "game/match/LevelViewFit.h"
#include "tools/level-validate/LevelChecks.h"

namespace {

// These names are looked up directly under the level root, and their child counts go into the
// verbose line. A missing group is left out of that line, and only "PeopleObjs" and "A*" make the
// level broken when absent.
const char* kGroups[] = {"PeopleObjs",    "DoorObjs",     "GoldObjs",  "GoldBrickObjs", "WaterSpotObjs",
                         "KeyObjs",       "TeleportObjs", "AccObjs",   "InvisibleObjs", "ThroughObjs",
                         "WaterPoolObjs", "WallObjs",     "FloorObjs", "ScanPoints",    "A*"};
// Each direct child of these groups is tested with kTouchReach. "TeleportObjs" is not in the list
// because its children are pairs, so its points sit one level deeper and have a loop of their own.
const char* kItemGroups[] = {"GoldObjs", "GoldBrickObjs", "WaterSpotObjs", "KeyObjs",
                             "AccObjs",  "InvisibleObjs", "ThroughObjs"};
constexpr int kHideTries = 20;  // hiding-place queries per scan point

// Horizontal distance from p to the nearest walkable node (infinite when there is none).
float WalkableDistance(const engine::Pathfinder& pf, const engine::Vector3& p) {
    // This start value is larger than either reach, so OnWalkable answers false when no graph
    // offers a node.
    float best = 1e30f;
    for (const auto& g : pf.graphs()) {
        int i = g->NearestNodeIndex(p, true);
        if (i < 0) continue;
        engine::Vector3 d = g->Node(i).position - p;
        // Height is dropped after the node is chosen, so an item that hangs above the floor is
        // judged by x and z alone.
        d.y = 0;
        best = std::min(best, d.magnitude());
    }
    return best;
}
// A character must stand on a walkable node; an item only needs one within touching reach, since it is
// taken through its trigger volume (corners and wall sides are good places for gold).
constexpr float kStandReach = 0.75f;  // [Units: wu] half a diagonal of a unit node
constexpr float kTouchReach = 1.8f;   // [Units: wu] character radius plus an item's trigger radius
// The corner of a 1 wu node lies about 0.707 from its centre, so it passes with kStandReach. A
// point 1.2 away fails for a character but still passes for an item with kTouchReach.
bool OnWalkable(const engine::Pathfinder& pf, const engine::Vector3& p, float reach) {
    return WalkableDistance(pf, p) <= reach;
}

std::string Where(const engine::Vector3& p) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%.1f, %.1f)", p.x, p.z);
    return buf;
}

// Problems are collected instead of ending the run at the first one, so one run lists everything
// wrong with a level. Once set, broken stays set.
struct Report {
    bool broken = false;
    std::string problems;
    void Fail(const std::string& why) {
        broken = true;
        problems += "    problem: " + why + "\n";
    }
    // An empty list leaves the report untouched, which is why ValidateLevel can pass the result of
    // a check straight in without testing it first.
    void Fail(const Tamblewick::LevelChecks::Problems& whys) {
        for (const auto& w : whys) Fail(w);
    }
};

// The overview camera as the game scene sets it up.
struct Overview {
    Tamblewick::CameraViewInfo preset;
    // ReadOverview passes these values as fallbacks, so each one stays when the camera component
    // leaves its field out. The preset has no such fallback and must be found.
    float fov = 60;
    float nearClip = 0.3f;
    float farClip = 1000;
};

// Returns true only when both the main camera and a level preset were found. They may sit on
// different objects, and a later match overwrites an earlier one.
bool ReadOverview(const std::string& assetDir, Overview& out) {
    const std::string file = assetDir + "/Scenes/Game.json";
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    nlohmann::json scene;
    // The stream state catches a file that could not be opened, and the parser catches text that
    // is not valid. Either way the caller gets false before the scene is used.
    if (!in || !engine::ParseJsonText(text.str(), file, scene)) {
        std::printf("%s: cannot be read\n", file.c_str());
        return false;
    }
    // The at() calls throw on an array with fewer than three numbers instead of reading past its
    // end.
    auto vec = [](const nlohmann::json& a) {
        return engine::Vector3{a.at(0).get<float>(), a.at(1).get<float>(), a.at(2).get<float>()};
    };
    bool camera = false, preset = false;
    for (const auto& obj : scene.value("objects", nlohmann::json::array()))
        for (const auto& c : obj.value("components", nlohmann::json::array())) {
            const std::string type = c.value("type", "");
            // The type belongs to the component but the tag belongs to the object around it, so a
            // camera on an object with another tag is ignored.
            if (type == "Camera" && obj.value("tag", "") == "MainCamera") {
                out.fov = c.value("fieldOfView", out.fov);
                out.nearClip = c.value("nearClipPlane", out.nearClip);
                out.farClip = c.value("farClipPlane", out.farClip);
                camera = true;
            }
            if (type == "CameraManager" && c.contains("levelViewInfo")) {
                out.preset.position = vec(c["levelViewInfo"]["position"]);
                out.preset.rotate = vec(c["levelViewInfo"]["rotate"]);
                preset = true;
            }
        }
    if (!camera || !preset) std::printf("%s: no main camera with a CameraManager level preset\n", file.c_str());
    return camera && preset;
}

// One unit of work for ValidateLevel. main fills it from the level records, adds the award level
// by hand, and makes bare entries for names that it does not know.
struct LevelToCheck {
    std::string name;
    std::string foundation;  // empty: none
    bool award = false;
    bool bossMap = false;  // a boss level can fall on it
};

// Builds one level, runs every check that applies, prints the result and removes the level again.
// The engine must already exist. A template that does not load returns early, while later problems
// are gathered in the report so that the remaining checks still run.
bool ValidateLevel(const LevelToCheck& what, const Overview& overview, bool verbose) {
    using Tamblewick::LevelChecks;
    const std::string& name = what.name;
    engine::Engine& e = engine::Engine::Get();
    Report r;
    std::string key = "Tamblewick/Prefabs/Level/" + name;
    engine::GameObject* pfb = engine::Resources::LoadPrefab(key);
    if (!pfb) {
        std::printf("%-16s BROKEN: template %s cannot be loaded\n", name.c_str(), key.c_str());
        return false;
    }
    engine::GameObject* level = engine::Instantiate(pfb, engine::Vector3::zero(), engine::Quaternion::identity());
    // The foundation sits under the level as in play (its faces meet the floor's).
    if (!what.foundation.empty()) {
        const std::string fkey = "Tamblewick/Prefabs/LevelBG/Foundation/" + what.foundation;
        if (engine::GameObject* f = engine::Resources::LoadPrefab(fkey))
            engine::Instantiate(f)->transform()->SetParent(level->transform(), false);
        else r.Fail("foundation " + fkey + " cannot be loaded");
    }
    // Two frames pass before anything is measured, so what the new objects do in their first
    // frames is already done.
    e.StepFrames(2);
    engine::Transform* root = level->transform();
    std::string counts;
    for (const char* g : kGroups) {
        engine::Transform* t = root->Find(g);
        if (!t) {
            if (std::string(g) == "PeopleObjs" || std::string(g) == "A*") r.Fail(std::string("no \"") + g + "\" group");
            continue;
        }
        counts += std::string(" ") + g + "=" + std::to_string(t->childCount());
    }
    engine::Pathfinder* pf = level->GetComponentInChildren<engine::Pathfinder>();
    int walkable = 0, nodes = 0;
    // Without a Pathfinder the ground checks are skipped, but the checks for hiding places, faces,
    // award items and the overview still run.
    if (!pf) {
        r.Fail("no Pathfinder below the root");
    } else {
        // The scan has to come before the graphs are read, since the node counts and every
        // walkable test below depend on its result.
        pf->Scan();
        for (const auto& g : pf->graphs()) {
            nodes += g->NodeCount();
            for (const auto& n : g->Nodes()) walkable += n.walkable ? 1 : 0;
        }
        if (walkable == 0) r.Fail("no walkable node");
        if (engine::Transform* people = root->Find("PeopleObjs")) {
            if (people->childCount() == 0) r.Fail("\"PeopleObjs\" is empty");
            for (engine::Transform* c : people->children())
                if (!OnWalkable(*pf, c->position(), kStandReach))
                    r.Fail("character \"" + c->gameObject()->name + "\" at " + Where(c->position()) +
                           " off walkable ground");
        }
        for (const char* g : kItemGroups)
            if (engine::Transform* t = root->Find(g))
                for (engine::Transform* c : t->children())
                    if (!OnWalkable(*pf, c->position(), kTouchReach))
                        r.Fail(std::string("item of \"") + g + "\" at " + Where(c->position()) +
                               " out of reach of walkable ground");
        // The outer loop walks the pairs and the inner one their end points. The message names the
        // pair, not the single point.
        if (engine::Transform* tp = root->Find("TeleportObjs"))
            for (engine::Transform* pair : tp->children())
                for (engine::Transform* c : pair->children())
                    if (!OnWalkable(*pf, c->position(), kTouchReach))
                        r.Fail("teleport of \"" + pair->gameObject()->name + "\" off walkable ground");
    }
    std::string hiding;
    int scanWithPlaces = 0, scanCount = 0;
    if (engine::Transform* scan = root->Find("ScanPoints")) {
        for (engine::Transform* p : scan->children()) {
            int found = 0;
            // A zero vector is the answer for "no place found", so anything else counts as a hit.
            // With 7 hits the line shows 7/20. A low count is only printed; the level fails when
            // every scan point has none.
            for (int i = 0; i < kHideTries; ++i)
                if (!(Tamblewick::RoleController::GetFieldOfViewWallBackPostion(p->position()) ==
                      engine::Vector3::zero()))
                    ++found;
            hiding += " " + std::to_string(found) + "/" + std::to_string(kHideTries);
            ++scanCount;
            if (found > 0) ++scanWithPlaces;
        }
    }
    r.Fail(LevelChecks::CoplanarFaces(root));
    if (pf && !pf->graphs().empty()) {
        const engine::GridGraph& grid = *pf->graphs().front();
        // Walkable nodes times the area of one node: 400 nodes of size 0.5 give 100 square units.
        const float area = static_cast<float>(walkable) * grid.BuiltNodeSize() * grid.BuiltNodeSize();
        r.Fail(LevelChecks::NamedStarts(root, area));
        // The fine grid is built once and shared by the three checks below, as are the passage
        // widths by the gap and route checks.
        auto fine = LevelChecks::FineGrid(grid);
        const std::vector<float> widths = LevelChecks::PassageWidths(*fine);
        r.Fail(LevelChecks::UnreachedGround(grid, *fine));
        r.Fail(LevelChecks::NarrowGaps(*fine, widths, LevelChecks::kMinGap,
                                       "gap narrower than 3 wu that a character can enter"));
        if (what.bossMap)
            r.Fail(LevelChecks::NarrowRoutes(grid, *fine, widths, LevelChecks::kBossRoute,
                                             "route too narrow for the boss on a map a boss level can fall on"));
    }
    if (what.award) r.Fail(LevelChecks::AwardItems(root));
    r.Fail(LevelChecks::OverviewShowsLevel(root, overview.preset, overview.fov, overview.nearClip, overview.farClip));
    // How far the overview backs off on the narrower screen (1.00: the preset fits).
    const Tamblewick::CameraViewInfo fitted =
        Tamblewick::LevelViewFit::Fit(overview.preset, root->position(), Tamblewick::LevelViewFit::Outline(root),
                                      overview.fov, 9.0f / 19.5f, overview.nearClip, overview.farClip);
    // The ratio of the two distances from the origin, where the level stands: a preset 20 away
    // that has to move to 24 prints x1.20. The lower bound keeps a preset at the origin from
    // dividing by zero.
    const float backOff = fitted.position.magnitude() / std::max(overview.preset.position.magnitude(), 1e-3f);
    if (scanCount == 0) r.Fail("no scan points");
    else if (scanWithPlaces == 0) r.Fail("no hiding place is found from any scan point");
    std::printf("%-16s %s  walkable %d/%d%s  overview x%.2f  hiding per scan point:%s\n%s", name.c_str(),
                r.broken ? "BROKEN" : "ok", walkable, nodes, what.bossMap ? "  (boss map)" : "", backOff,
                hiding.c_str(), r.problems.c_str());
    if (verbose) std::printf("    groups:%s\n", counts.c_str());
    // The level goes before the next one is built, so that its objects do not count in the next
    // level's checks.
    engine::DestroyImmediate(level);
    e.StepFrames(1);
    return !r.broken;
}

}  // namespace

// Exit code 2 means the setup could not be read, 1 that at least one level is broken, and 0 that
// all chosen levels passed or that help was asked for.
int main(int argc, char** argv) {
    engine::EngineConfig config;
    config.assetDir = TAMBLEWICK_ASSET_DIR;
    config.headless = true;
    // A fixed seed keeps the engine's random draws the same from run to run, so results can be
    // compared.
    config.seed = 7;
    bool verbose = true;
    std::vector<std::string> only;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--asset-dir" && i + 1 < argc) config.assetDir = argv[++i];
        else if (a == "--quiet") verbose = false;
        else if (a == "--help") {
            std::printf("usage: level-validate [--asset-dir DIR] [--quiet] [LEVEL...]\n");
            return 0;
        } else only.push_back(a);
    }
    engine::Engine engine(config);
    std::vector<Tamblewick::LevelCfg> levels;
    if (!Tamblewick::ConfigLoader::LoadLevelCfgs(levels)) return 2;
    Overview overview;
    if (!ReadOverview(config.assetDir, overview)) return 2;
    // Boss levels through the game's own rules: which indexes are boss levels, and which record each plays.
    const char* kDataManager = "Tamblewick/Prefabs/Managers/DataManager";
    // The rules are read from the loaded template itself; no manager is instantiated in the scene.
    engine::GameObject* dmProto = engine::Resources::LoadPrefab(kDataManager);
    const Tamblewick::DataManager* dm = dmProto ? dmProto->GetComponent<Tamblewick::DataManager>() : nullptr;
    if (!dm) {
        std::printf("%s: no DataManager to tell boss levels by\n", kDataManager);
        return 2;
    }
    // Only this many level indexes are tried. A record that first serves as a boss level at index
    // 300 or later is not marked, so its boss route check does not run.
    constexpr int kIndexes = 300;
    // Runs parallel to levels: the flag at i belongs to record i, and several boss indexes may
    // mark the same record.
    std::vector<bool> bossMap(levels.size(), false);
    for (int index = 0; index < kIndexes; ++index)
        if (dm->IsBossLevel(index)) {
            int rec = Tamblewick::LevelChoice::RecordIndex(index, static_cast<int>(levels.size()), dm->BossLevel, true);
            if (rec >= 0) bossMap[static_cast<size_t>(rec)] = true;
        }
    std::vector<LevelToCheck> all;
    for (size_t i = 0; i < levels.size(); ++i) all.push_back({levels[i].Name, levels[i].Foundation, false, bossMap[i]});
    all.push_back({"reward", "Sexangle001", true, false});  // as the game manager builds the award level
    std::vector<LevelToCheck> chosen;
    for (const auto& l : all)
        if (only.empty() || std::find(only.begin(), only.end(), l.name) != only.end()) chosen.push_back(l);
    // A name missing from the table is still checked, but without foundation, award or boss
    // checks. This allows a template that has no record yet; a misspelt name shows up as a
    // template that cannot be loaded.
    for (const auto& n : only)
        if (std::none_of(all.begin(), all.end(), [&](const LevelToCheck& l) { return l.name == n; }))
            chosen.push_back({n, "", false, false});
    int broken = 0;
    for (const auto& l : chosen)
        if (!ValidateLevel(l, overview, verbose)) ++broken;
    std::printf("%zu levels, %d broken\n", chosen.size(), broken);
    return broken == 0 ? 0 : 1;
}
