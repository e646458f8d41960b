#pragma once
// A tiny walled level shared by the scene-side path-finding tests: a 20 × 20
// floor (top at y = 0, layer 17), one wall 1 thick, 3 high, running along z
// from -5 to 5 at x = 0 (layer 11), and a Pathfinder whose 22 × 22 graph of
// node size 1 reaches one node past the floor on every side.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/Pathfinder.h"
#include "support/EngineFixture.h"

namespace engine::test {

class NavSceneTest : public EngineFixture {
protected:
    static constexpr float kHalfFloor = 10.0f;
    static constexpr float kWallHalfX = 0.5f;
    static constexpr float kWallHalfZ = 5.0f;
    static constexpr float kClearance = 0.8f;  // graph's obstacle radius (diameter 1.6)

    // Builds the level; `extraChildren` is appended to its child list (JSON objects, comma-led).
    GameObject* BuildLevel(const std::string& extraChildren = "") {
        const std::string json = R"({"name": "Level", "children": [
            {"name": "Floor", "layer": 17, "position": [0, -0.5, 0], "scale": [20, 1, 20],
             "components": [{"type": "BoxCollider"}]},
            {"name": "Wall", "layer": 11, "position": [0, 1.5, 0], "scale": [1, 3, 10],
             "components": [{"type": "BoxCollider"}]},
            {"name": "A*", "components": [{"type": "Pathfinder", "graphs": [{"width": 22, "depth": 22,
              "nodeSize": 1, "maxClimb": 0.6, "diameter": 1.6, "height": 2, "obstacleMask": 6144,
              "groundMask": 131072}]}]})" +
                                 extraChildren + "]}";
        GameObject* proto = LoadTemplateFromString(json, "nav-level.json");
        EXPECT_NE(proto, nullptr);
        GameObject* level = engine().Instantiate(proto);
        pathfinder = level->transform()->Find("A*")->gameObject()->GetComponent<Pathfinder>();
        EXPECT_NE(pathfinder, nullptr);
        return level;
    }

    // Exactly one physics step (and the path service's turn after it).
    void StepPhysics(int steps = 1) {
        for (int i = 0; i < steps; ++i) engine().Tick(engine().config().fixedDeltaTime);
    }

    // [wu] ground-plane distance from p to the wall's footprint; 0 inside.
    static float WallDistance(const Vector3& p) {
        const float dx = std::max(std::fabs(p.x) - kWallHalfX, 0.0f);
        const float dz = std::max(std::fabs(p.z) - kWallHalfZ, 0.0f);
        return std::sqrt(dx * dx + dz * dz);
    }

    Pathfinder* pathfinder = nullptr;
};

}  // namespace engine::test
