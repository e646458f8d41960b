// Static geometry sharing a material is drawn in one call per material and layer; batches are rebuilt
// only when the static set changes. Moving copies of one mesh whose materials differ at most in colour share
// one instanced call.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "support/EngineFixture.h"

namespace engine {
namespace {

class StaticBatchTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Screen::SetSize(720, 1280);
        GameObject* cam = GameObject::Create("Cam");
        cam->transform()->SetPosition({0, 30, -40});
        cam->transform()->LookAt(Vector3{0, 0, 0});
        cam->AddComponent<Camera>()->cullingMask = ~(1u << 13);
        for (int i = 0; i < 4; ++i) {
            materials.push_back(std::make_shared<Material>());
            materials.back()->color = Color(0.2f * i, 0.5f, 0.5f, 1);
        }
    }
    MeshRenderer* Box(const Vector3& p, int material, bool isStatic, int layer = 0) {
        GameObject* go = GameObject::Create("Box");
        go->SetLayer(layer);
        go->transform()->SetPosition(p);
        auto* r = go->AddComponent<MeshRenderer>();
        r->isStatic = isStatic;
        r->SetMaterial(materials[material]);
        return r;
    }
    const RenderStats& Frame() {
        StepFrames(1);
        return Renderer::Get().stats();
    }
    std::vector<std::shared_ptr<Material>> materials;
};

TEST_F(StaticBatchTest, FiveHundredStaticBoxesCostOneDrawPerMaterial) {
    std::vector<MeshRenderer*> boxes;
    for (int i = 0; i < 500; ++i) boxes.push_back(Box({(i % 25) - 12.0f, 0, (i / 25) - 10.0f}, i % 4, true));
    std::vector<MeshRenderer*> movers;
    for (int i = 0; i < 12; ++i) movers.push_back(Box({i - 6.0f, 2, 0}, i % 4, false));
    const RenderStats& s = Frame();
    EXPECT_EQ(s.drawCalls, 4 + 1);  // the movers differ only in colour: one instanced call
    EXPECT_EQ(s.staticBatches, 4);
    EXPECT_EQ(s.triangles, 512 * 12);  // every box is drawn, merged or not
    EXPECT_EQ(s.visibleRenderers, 512);
    for (int f = 0; f < 3; ++f) {
        for (auto* m : movers) m->transform()->Translate({0, 0, 0.1f});
        EXPECT_EQ(Frame().drawCalls, 5);
    }
}

TEST_F(StaticBatchTest, ChangesToTheStaticSetRebuildTheBatches) {
    std::vector<MeshRenderer*> boxes;
    for (int i = 0; i < 8; ++i) boxes.push_back(Box({i - 4.0f, 0, 0}, 0, true));
    EXPECT_EQ(Frame().drawCalls, 1);
    // A new material on one member (even written straight into the slot) splits the batch.
    boxes[0]->materials[0] = materials[1];
    EXPECT_EQ(Frame().drawCalls, 2);
    // Members on a layer the camera skips are batched apart and culled with it.
    boxes[1]->gameObject()->SetLayer(13);
    boxes[1]->transform()->SetPosition({-3, 0, 0.5f});
    EXPECT_EQ(Frame().drawCalls, 2);
    EXPECT_EQ(Frame().triangles, 7 * 12);
    // Gone from the set: fewer triangles in the batch.
    boxes[2]->gameObject()->SetActive(false);
    EXPECT_EQ(Frame().triangles, 6 * 12);
}

TEST_F(StaticBatchTest, ARootMarkedStaticBatchesEverythingBelowIt) {
    auto* level = LoadTemplateFromString(R"({"name": "Level", "components": [{"type": "StaticBatchRoot"}], "children": [
        {"name": "a", "position": [0, 0, 0], "components": [{"type": "MeshRenderer", "mesh": "cube"}]},
        {"name": "b", "position": [2, 0, 0], "components": [{"type": "MeshRenderer", "mesh": "cube"}]},
        {"name": "c", "position": [4, 0, 0], "components": [{"type": "MeshRenderer", "mesh": "sphere"}]}]})");
    ASSERT_TRUE(level);
    Instantiate(level);
    const RenderStats& s = Frame();
    EXPECT_EQ(s.drawCalls, 1);  // all on the default material
    EXPECT_EQ(s.staticBatches, 1);
    EXPECT_FALSE(log().HasError());
}

// What splits moving copies into separate calls: anything a draw binds besides the colour.
TEST_F(StaticBatchTest, MovingCopiesShareACallUnlessMeshTextureShaderOrScanDiffer) {
    auto tinted = std::make_shared<Material>();
    tinted->color = Color(1, 0, 0, 1);
    tinted->SetColor("_TintColor", Color(0.5f, 0.5f, 0.5f, 1));
    auto textured = std::make_shared<Material>();
    textured->mainTexture = std::make_shared<Texture>();
    auto unlit = std::make_shared<Material>("Unlit");
    auto scanA = std::make_shared<Material>("Scan");
    auto scanB = std::make_shared<Material>("Scan");
    auto glassNear = std::make_shared<Material>("Transparent");
    auto glassFar = std::make_shared<Material>("Transparent");
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, std::shared_ptr<Material>>> copies;  // mesh, material
        int drawCalls;
    };
    const Case cases[] = {
        {"colours and tints", {{"cube", materials[0]}, {"cube", materials[1]}, {"cube", tinted}}, 1},
        {"another mesh", {{"cube", materials[0]}, {"sphere", materials[0]}}, 2},
        {"a texture", {{"cube", materials[0]}, {"cube", textured}, {"cube", textured}}, 2},
        {"unlit", {{"cube", materials[0]}, {"cube", unlit}}, 2},
        {"scan arrays", {{"quad", scanA}, {"quad", scanB}, {"quad", scanA}}, 2},
        {"transparent neighbours", {{"cube", glassNear}, {"cube", glassFar}}, 1},
    };
    for (const Case& c : cases) {
        std::vector<GameObject*> made;
        float x = -2;
        for (const auto& [mesh, mat] : c.copies) {
            MeshRenderer* r = Box({x, 0, 0}, 0, false);
            r->SetMesh(mesh);
            r->SetMaterial(mat);
            made.push_back(r->gameObject());
            x += 1.5f;
        }
        const RenderStats& s = Frame();
        EXPECT_EQ(s.drawCalls, c.drawCalls) << c.what;
        EXPECT_EQ(s.visibleRenderers, static_cast<int>(c.copies.size())) << c.what;
        for (GameObject* go : made) DestroyImmediate(go);
    }
    EXPECT_EQ(tinted->drawColor(), Color(0.5f, 0, 0, 1));
}

}  // namespace
}  // namespace engine
