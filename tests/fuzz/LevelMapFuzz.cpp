// A level text map: a map the importer takes must build through the template builder with no error line.
#include <cstdint>
#include <nlohmann/json.hpp>

#include "engine/content/TemplateBuilder.h"
#include "engine/core/GameObject.h"
#include "fuzz/FuzzSupport.h"
#include "tools/level-import/LevelMapImporter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Engine& e = fuzz::Engine();
    Tamblewick::LevelMapImporter importer;
    if (!importer.Load(fuzz::Text(data, size), "fuzz.txt")) return 0;
    const nlohmann::json level = nlohmann::json::parse(importer.Template().dump());
    engine::LogCapture log;
    engine::TemplateBuilder builder("fuzz.txt");
    engine::GameObject* root = builder.BuildTree(level, engine::GameObject::kPrototypeScene);
    if (!root) fuzz::Finding("an imported map built no level");
    if (log.HasError()) fuzz::Finding("an imported map builds with an error line: " + log.Errors().front());
    engine::DestroyImmediate(root);
    e.Tick(1.0f / 60.0f);
    return 0;
}
