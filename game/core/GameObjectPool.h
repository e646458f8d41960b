#pragma once
#include <deque>
#include <map>
#include <string>

#include "engine/core/EngineSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/SystemField.h"
#include "game/core/GameEnums.h"

namespace Tamblewick {

// Finished footprint effects kept for reuse instead of being destroyed and made again. Kept by the running
// engine; it only grows: released objects are reused first released, first reused, and never destroyed by
// the pool.
class GameObjectPool {
public:
    using Waiting = std::map<std::string, std::deque<engine::Ref<engine::GameObject>>>;
    struct Store : engine::EngineSystem {
        Waiting pool;
    };
    // Object name -> inactive objects in release order. A copy of a template is named
    // template name + "(Clone)", so a released copy is filed under the key a later Get looks up.
    static inline engine::SystemField<&Store::pool> pool;

    // The longest-waiting object of the type, made active; else a new copy of
    // "Tamblewick/Prefabs/Effect/" + name; none when there is no such template. Objects destroyed while
    // waiting (their scene went away) are dropped, not handed out.
    static engine::GameObject* Get(EffectType effectType);
    // Files go under its own name, detaches it from its parent and deactivates it.
    static engine::GameObject* Release(engine::GameObject* go);
    // "FootPrint" for FootPrint, "" for every other type.
    static std::string GetEffectNameByType(EffectType effectType);
};

}  // namespace Tamblewick
