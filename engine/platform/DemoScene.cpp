/*
 * Builds a small scene in the current engine from code alone. The global render settings are set
 * first, then the camera, the light, the shapes and a canvas with a title are created. Two helpers
 * do the repeated work: one makes a coloured material, the other an object that draws a mesh with
 * it. The engine must exist before the call, since the title is read from its config.
 */
#include "engine/platform/DemoScene.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {
std::shared_ptr<Material> Paint(const Color& c) {
    auto m = std::make_shared<Material>();
    m->color = c;
    return m;
}

void Shape(const char* name, const char* mesh, const Vector3& pos, const Vector3& scale, const Vector3& euler,
           const std::shared_ptr<Material>& mat) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetLocalPosition(pos);
    go->transform()->SetLocalScale(scale);
    go->transform()->SetLocalEulerAngles(euler);
    auto* r = go->AddComponent<MeshRenderer>();
    r->SetMesh(mesh);
    r->SetMaterial(mat);
}
}  // namespace

void DemoScene::Build() {
    // Used for both the fog and the camera's background, so distant shapes fade into the backdrop.
    const Color sky{0.74f, 0.83f, 0.92f, 1.0f};
    // Must come before the settings below, or it would undo them.
    RenderSettings::ResetToDefaults();
    RenderSettings::fog = true;
    RenderSettings::fogColor = sky;
    // The far boxes lie 33 and 39 units from the camera along z, inside this range, so they are
    // faded rather than hidden.
    RenderSettings::fogStartDistance = 10.0f;
    RenderSettings::fogEndDistance = 45.0f;
    RenderSettings::ambientLight = {0.38f, 0.40f, 0.45f, 1.0f};

    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->SetLocalPosition({0, 7, -11});
    cam->transform()->LookAt(Vector3{0, 0.5f, 3});
    auto* c = cam->AddComponent<Camera>();
    c->backgroundColor = sky;

    GameObject* sun = GameObject::Create("Directional Light");
    sun->transform()->SetLocalEulerAngles({50, -30, 0});
    auto* l = sun->AddComponent<Light>();
    l->color = {1.0f, 0.96f, 0.88f, 1.0f};

    Shape("Floor", "plane", {0, 0, 8}, {4, 1, 4}, {0, 0, 0}, Paint({0.55f, 0.70f, 0.45f, 1}));
    // A box's y is half its y scale (0.75 for 1.5), so a unit cube centred on its origin rests on
    // the floor at y 0.
    Shape("Red Box", "cube", {-3, 0.75f, 0}, {1.5f, 1.5f, 1.5f}, {0, 25, 0}, Paint({0.90f, 0.22f, 0.20f, 1}));
    Shape("Blue Box", "cube", {0, 1, 2}, {2, 2, 2}, {0, -15, 0}, Paint({0.20f, 0.40f, 0.90f, 1}));
    Shape("Yellow Box", "roundedCube", {3, 0.6f, -0.5f}, {1.2f, 1.2f, 1.2f}, {0, 40, 0},
          Paint({0.97f, 0.80f, 0.20f, 1}));
    Shape("Green Sphere", "sphere", {1.8f, 0.7f, 5}, {1.4f, 1.4f, 1.4f}, {0, 0, 0}, Paint({0.25f, 0.75f, 0.35f, 1}));
    Shape("Purple Capsule", "capsule", {-1.5f, 1, 6}, {0.9f, 1, 0.9f}, {0, 0, 0}, Paint({0.62f, 0.35f, 0.85f, 1}));
    Shape("Orange Cone", "cone", {-4, 0.75f, 4}, {1.4f, 1.5f, 1.4f}, {0, 0, 0}, Paint({0.98f, 0.55f, 0.15f, 1}));
    // Far away, to show the fog.
    for (int i = 0; i < 6; ++i)
        Shape("Far Box", "cube", {-10.0f + i * 4, 1.5f, 22.0f + (i % 2) * 6}, {2, 3, 2}, {0, i * 15.0f, 0},
              Paint({0.85f, 0.45f, 0.30f, 1}));

    GameObject* canvas = GameObject::CreateWithTransform("Canvas", "RectTransform");
    canvas->AddComponent<Canvas>();
    GameObject* band = GameObject::CreateWithTransform("Title Band", "RectTransform");
    band->transform()->SetParent(canvas->transform(), false);
    // The cast is unchecked; it holds because the object was created with a RectTransform.
    auto* brt = static_cast<RectTransform*>(band->transform());
    // Anchored to the full width of the top edge: a band 200 high whose top, by the pivot, sits
    // 120 below the canvas's.
    brt->anchorMin = {0, 1};
    brt->anchorMax = {1, 1};
    brt->pivot = {0.5f, 1};
    brt->sizeDelta = {0, 200};
    brt->anchoredPosition = {0, -120};
    band->AddComponent<Image>()->color = {0.08f, 0.10f, 0.16f, 0.6f};
    GameObject* title = GameObject::CreateWithTransform("Title", "RectTransform");
    title->transform()->SetParent(band->transform(), false);
    auto* trt = static_cast<RectTransform*>(title->transform());
    // Anchors on opposite corners and no extra size make the title fill the band.
    trt->anchorMin = {0, 0};
    trt->anchorMax = {1, 1};
    trt->sizeDelta = {0, 0};
    auto* text = title->AddComponent<Text>();
    text->text = Engine::Get().config().appName;
    text->fontSize = 96;
    text->alignment = TextAnchor::MiddleCenter;
    text->color = Color::white();
}

}  // namespace engine
