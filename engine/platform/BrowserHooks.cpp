// Functions the page (and the browser test) call on the running game: the saved profile and the scene.
#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

#include <string>

#include "engine/content/SceneManager.h"
#include "engine/core/Engine.h"
#include "engine/storage/PlayerPrefs.h"

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* tamblewick_pref_get(const char* key) {
    static std::string value;
    value = engine::PlayerPrefs::GetString(key ? key : "");
    return value.c_str();
}

EMSCRIPTEN_KEEPALIVE int tamblewick_pref_set(const char* key, const char* value) {
    return key && value && engine::PlayerPrefs::SetString(key, value) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE const char* tamblewick_scene() {
    static std::string name;
    name = engine::Engine::Current() ? engine::SceneManager::Get().activeSceneName() : std::string();
    return name.c_str();
}

EMSCRIPTEN_KEEPALIVE double tamblewick_frames() {
    return engine::Engine::Current() ? static_cast<double>(engine::Engine::Current()->frameCount()) : 0.0;
}
}
#endif
