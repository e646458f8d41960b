#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/core/CoreFixture.h"
#include "game/core/DataManager.h"
#include "game/core/LevelCfg.h"
#include "game/core/PrefabsManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelBGController.h"
#include "game/flow/UIManager.h"
#include "game/match/CameraManager.h"
#include "game/match/LevelController.h"
#include "support/TempDir.h"

namespace Tamblewick::test {

// A game manager built from an inline template over the real manager templates, a background with three
// places, a screen manager with two seeker sign slots and a camera manager. Level templates are written
// per test into a level folder of their own; every other asset is the shipped one (linked in), so the
// real level table (24 records) names the templates a test writes.
class GameFixture : public CoreFixture {
protected:
    static constexpr const char* kLevelFolder = "Tamblewick/Prefabs/Level/";

    GameManager* gm = nullptr;
    DataManager* dm = nullptr;
    UIManager* ui = nullptr;
    CameraManager* cam = nullptr;
    LevelBGController* bg = nullptr;
    std::vector<engine::Vector3> places{{0, 0, 0}, {100, 0, 0}, {0, 0, 100}};

    void SetUp() override {
        CoreFixture::SetUp();
        LinkShippedAssets();
        // The profile starts at level index 0: the first frame builds this one.
        WriteLevel("L01_House", LevelJson(People({"{}", "{}"})));
        UseAssetFolder(assets_.path());
    }

    // The game as the scene has it; with firstFrame the manager's first frame (the profile's level) has run.
    void MakeGame(bool isDebug = false, bool firstFrame = true) {
        engine::GameObject* uiGo = engine::GameObject::Create("UIManager");
        ui = uiGo->AddComponent<UIManager>();
        for (int i = 0; i < 2; ++i) {
            ui->warnSigns.push_back(Child(uiGo, "Warn" + std::to_string(i)));
            ui->SeekerSigns.push_back(Child(uiGo, "Sign" + std::to_string(i)));
        }
        cam = engine::GameObject::Create("Main Camera")->AddComponent<CameraManager>();

        std::string bgJson = R"({"name": "GameBg", "components": [{"type": "LevelBGController", "InitPoint": [
              {"ref": "Places/P0"}, {"ref": "Places/P1"}, {"ref": "Places/P2"}]}],
            "children": [
              {"name": "Ground", "components": [{"type": "MeshRenderer", "mesh": "cube",
                 "materials": ["Tamblewick/Materials/LevelBG/bg_meadow"]}]},
              {"name": "Places", "children": [)";
        for (size_t i = 0; i < places.size(); ++i)
            bgJson += std::string(i ? "," : "") + R"({"name": "P)" + std::to_string(i) + R"(", "position": )" +
                      Vec(places[i]) + "}";
        bgJson += "]}]}";
        engine::GameObject* bgProto = LoadTemplateFromString(bgJson, "GameBg.json");

        std::string gmJson = R"({"name": "GameManager", "components": [{"type": "GameManager", "IsDebug": )" +
                             std::string(isDebug ? "true" : "false") + R"(}], "children": [
              {"template": "Tamblewick/Prefabs/Managers/PrefabsManager"},
              {"template": "Tamblewick/Prefabs/Managers/DataManager"},
              {"template": "Tamblewick/Prefabs/Managers/AudioManager"}]})";
        engine::GameObject* gmProto = LoadTemplateFromString(gmJson, "GameManager.json");
        gmProto->GetComponentInChildren<PrefabsManager>(true)->GameBg = bgProto;

        gm = engine::Instantiate(gmProto)->GetComponent<GameManager>();
        dm = DataManager::Instance();
        // The rules' tests use these round numbers, not the shipped balance (which level-balance tunes).
        dm->LevelTime = 60;
        dm->AwardLevelTime = 20;
        dm->MinPeopleNum = 3;
        dm->WaitTime = 2;
        dm->AISeekerSenseDis = 14;
        dm->FootPrintDis = 16;
        dm->ObserveSenseDis = 10;
        dm->BossSpeed = 7;
        bg = gm->BgController();
        if (firstFrame) StepFrames(1);
    }

    // --- level templates

    void WriteLevel(const std::string& name, const std::string& json) {
        assets_.Write(std::string(kLevelFolder) + name + ".json", json);
    }

    // Writes the template under `name` and has the game manager build it from the record.
    LevelController* Build(const std::string& name, const std::string& json, LevelCfg cfg) {
        WriteLevel(name, json);
        cfg.Name = name;
        gm->LoadLevelScene(cfg);
        return gm->CurLevelCtrl();
    }

    static LevelCfg Cfg(int id, int order) {
        LevelCfg c;
        c.Id = id;
        c.Order = order;
        c.Foundation = "Square001";
        return c;
    }

    static std::string Vec(const engine::Vector3& v) {
        return "[" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + "]";
    }

    // A named group of the given children (each a JSON object text).
    static std::string Group(const std::string& name, const std::vector<std::string>& children) {
        std::string s = R"({"name": ")" + name + R"(", "children": [)";
        for (size_t i = 0; i < children.size(); ++i) s += (i ? "," : "") + children[i];
        return s + "]}";
    }
    // n plain children named name0, name1, ...
    static std::string PlainGroup(const std::string& name, int n) {
        std::vector<std::string> c;
        for (int i = 0; i < n; ++i) c.push_back(R"({"name": ")" + name + std::to_string(i) + R"("})");
        return Group(name, c);
    }
    static std::string People(const std::vector<std::string>& children) { return Group("PeopleObjs", children); }
    static std::string Named(const std::string& name) { return R"({"name": ")" + name + R"("})"; }
    static std::string Role(const std::string& name) {
        return R"({"template": "Tamblewick/Prefabs/Role/Role", "name": ")" + name + R"("})";
    }

    // A 20 × 20 level: floor (layer 17), an inner wall and a slope (layer 11), scan points, the graph, and the
    // groups given (which must include "PeopleObjs" for a valid level).
    static std::string LevelJson(const std::string& groups, bool withAStar = true) {
        std::string s = R"({"name": "TestLevel", "components": [{"type": "LevelController"}], "children": [
          {"name": "FloorObjs", "children": [{"name": "Floor", "layer": 17, "position": [0, -0.1, 0],
             "scale": [20, 0.2, 20], "components": [{"type": "MeshRenderer", "mesh": "cube",
             "materials": ["Tamblewick/Materials/build/floor/floor_grass"]}, {"type": "BoxCollider"}]}]},
          {"name": "WallObjs", "children": [
             {"name": "Wall", "layer": 11, "position": [4, 1.5, 0], "scale": [1, 3, 6], "components": [
               {"type": "MeshRenderer", "mesh": "cube", "materials": ["Tamblewick/Materials/build/wall/wall_hedge"]},
               {"type": "BoxCollider"}]},
             {"name": "Slope", "layer": 11, "position": [-4, 0.5, 0], "scale": [2, 1, 2], "components": [
               {"type": "MeshRenderer", "mesh": "cube", "materials": ["Tamblewick/Materials/build/wall/wall_hedge",
                 "Tamblewick/Materials/build/wall/wall_ice"]},
               {"type": "BoxCollider"}, {"type": "LevelSlope"}]}]},
          {"name": "ScanPoints", "children": [{"name": "S0", "position": [5, 1, 0]}, {"name": "S1", "position": [0, 1, -6]}]})";
        if (!groups.empty()) s += "," + groups;
        if (withAStar)
            s += R"(, {"name": "A*", "components": [{"type": "Pathfinder", "graphs": [{"width": 20, "depth": 20,
                 "nodeSize": 1, "obstacleMask": 6144, "groundMask": 131072}]}]})";
        return s + "]}";
    }

    // Number of active direct children of a level group.
    static int ActiveIn(LevelController* level, const std::string& group) {
        engine::Transform* g = level->transform()->Find(group);
        if (!g) return -1;
        int n = 0;
        for (engine::Transform* c : g->children()) n += c->gameObject()->activeSelf() ? 1 : 0;
        return n;
    }

private:
    static engine::Transform* Child(engine::GameObject* parent, const std::string& name) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        return go->transform();
    }

    // The shipped assets, linked folder by folder, with an empty level folder of this test's own.
    void LinkShippedAssets() {
        namespace fs = std::filesystem;
        const fs::path real = TAMBLEWICK_ASSET_DIR;
        const fs::path mine = assets_.path();
        auto linkAllBut = [](const fs::path& from, const fs::path& to, const std::string& except) {
            fs::create_directories(to);
            for (const auto& e : fs::directory_iterator(from))
                if (e.path().filename() != except) fs::create_symlink(e.path(), to / e.path().filename());
        };
        linkAllBut(real, mine, "Tamblewick");
        linkAllBut(real / "Tamblewick", mine / "Tamblewick", "Prefabs");
        linkAllBut(real / "Tamblewick" / "Prefabs", mine / "Tamblewick" / "Prefabs", "Level");
        fs::create_directories(mine / "Tamblewick" / "Prefabs" / "Level");
    }

    engine::test::TempDir assets_{"tamblewick-assets"};
};

}  // namespace Tamblewick::test
