// A template document: built, instantiated and run for three frames.
#include <cstdint>
#include <nlohmann/json.hpp>

#include "engine/content/JsonText.h"
#include "engine/content/TemplateBuilder.h"
#include "engine/core/GameObject.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Engine& e = fuzz::Engine();
    nlohmann::json node;
    if (!engine::ParseJsonText(fuzz::Text(data, size), "fuzz.json", node)) return 0;
    engine::TemplateBuilder builder("fuzz.json");
    engine::GameObject* proto = builder.BuildTree(node, engine::GameObject::kPrototypeScene);
    if (!proto) return 0;
    engine::GameObject* live = engine::Instantiate(proto);
    for (int i = 0; i < 3; ++i) e.Tick(1.0f / 60.0f);
    // Whatever the template made of itself: every object of this input goes.
    if (live) engine::Destroy(live);
    engine::DestroyImmediate(proto);
    e.Tick(1.0f / 60.0f);
    return 0;
}
