/*
 * Reads a scene's lighting, fog and background settings into the State held by the running engine.
 * A static initialiser registers ApplySceneSettings with the SceneManager, and each call resets
 * the state before applying the keys it finds, so nothing carries over from the scene before. A
 * value of the wrong type is logged, and the remaining keys are still read.
 */
#include "engine/render/RenderSettings.h"

#include <nlohmann/json.hpp>

#include "engine/content/SceneManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

void RenderSettings::ResetToDefaults() { Engine::Get().System<State>() = State(); }

namespace {
void ApplySceneSettings(const nlohmann::json& s) {
    RenderSettings::ResetToDefaults();
    // Settings that are not an object leave the plain defaults without an error.
    if (!s.is_object()) return;
    auto bad = [](const char* key, const char* what) {
        Log::Error(std::string("scene settings: \"") + key + "\" must be " + what);
    };
    if (s.contains("fog")) {
        // No conversion between types is made: "fog": 1 is reported and fog stays false.
        if (s["fog"].is_boolean()) RenderSettings::fog = s["fog"].get<bool>();
        else bad("fog", "true or false");
    }
    if (s.contains("fogColor") && !ReadColor(s["fogColor"], RenderSettings::fogColor.get()))
        bad("fogColor", "a colour");
    if (s.contains("fogStart")) {
        if (s["fogStart"].is_number()) RenderSettings::fogStartDistance = s["fogStart"].get<float>();
        else bad("fogStart", "a number");
    }
    if (s.contains("fogEnd")) {
        if (s["fogEnd"].is_number()) RenderSettings::fogEndDistance = s["fogEnd"].get<float>();
        else bad("fogEnd", "a number");
    }
    if (s.contains("ambient") && !ReadColor(s["ambient"], RenderSettings::ambientLight.get()))
        bad("ambient", "a colour");
    if (s.contains("background")) {
        // The flag is set after the colour has been read, so a bad background keeps cameras
        // clearing to their own colour.
        if (ReadColor(s["background"], RenderSettings::backgroundColor.get())) RenderSettings::hasBackground = true;
        else bad("background", "a colour");
    }
}

// The variable exists for its initialiser, which registers the handler during static
// initialisation.
const bool kSettingsHandler = [] {
    SceneManager::AddSettingsHandler(ApplySceneSettings);
    return true;
}();
}  // namespace

}  // namespace engine
