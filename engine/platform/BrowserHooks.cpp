// Functions the page (and the browser test) call on the running game: the saved profile and the scene.
#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

#include <cstdio>
#include <string>

#include "engine/content/SceneManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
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

// The touches of this frame as "id x y;" in pixels from the bottom-left (the mouse's left button is id -1).
EMSCRIPTEN_KEEPALIVE const char* tamblewick_touches() {
    static std::string text;
    text.clear();
    for (int i = 0; i < engine::Input::touchCount(); ++i) {
        const engine::Touch t = engine::Input::GetTouch(i);
        text += std::to_string(t.fingerId) + " " + std::to_string(static_cast<int>(t.position.x)) + " " +
                std::to_string(static_cast<int>(t.position.y)) + ";";
    }
    return text.c_str();
}

// The world position of an active object found by name or path, as "x y z"; empty when there is none.
EMSCRIPTEN_KEEPALIVE const char* tamblewick_object_position(const char* nameOrPath) {
    static std::string text;
    text.clear();
    engine::GameObject* go = engine::Engine::Current() && nameOrPath ? engine::GameObject::Find(nameOrPath) : nullptr;
    if (!go) return text.c_str();
    const engine::Vector3 p = go->transform()->position();
    char line[96];
    std::snprintf(line, sizeof line, "%.4f %.4f %.4f", p.x, p.y, p.z);
    text = line;
    return text.c_str();
}

EMSCRIPTEN_KEEPALIVE double tamblewick_frames() {
    return engine::Engine::Current() ? static_cast<double>(engine::Engine::Current()->frameCount()) : 0.0;
}
}
#endif
