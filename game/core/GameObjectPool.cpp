/*
 * Supplies footprint effects, preferring a released object over instantiating the prefab again.
 */
#include "game/core/GameObjectPool.h"

#include "engine/content/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "game/core/PrefabsManager.h"

namespace Tamblewick {

std::string GameObjectPool::GetEffectNameByType(EffectType effectType) {
    return effectType == EffectType::FootPrint ? "FootPrint" : "";
}

engine::GameObject* GameObjectPool::Get(EffectType effectType) {
    const std::string name = GetEffectNameByType(effectType);
    // Every type but FootPrint ends here with null, so callers must check the result.
    if (name.empty()) return nullptr;
    Waiting& byName = pool.get();
    auto it = byName.find(name + "(Clone)");
    if (it != byName.end()) {
        auto& waiting = it->second;
        while (!waiting.empty()) {
            // The pointer is read before pop_front destroys the entry; a destroyed object reads as
            // null and the loop tries the next.
            engine::GameObject* go = waiting.front().get();
            waiting.pop_front();
            if (!go) continue;
            go->SetActive(true);
            return go;
        }
    }
    engine::GameObject* original = engine::Resources::LoadPrefab(std::string(PrefabsManager::EffectPath) + name);
    return original ? engine::Instantiate(original) : nullptr;
}

engine::GameObject* GameObjectPool::Release(engine::GameObject* go) {
    if (!go) return nullptr;
    // Filed under its current name: a copy renamed from "FootPrint(Clone)" would never be found by
    // Get.
    pool.get()[go->name].emplace_back(go);
    go->transform()->SetParent(nullptr);
    go->SetActive(false);
    return go;
}

}  // namespace Tamblewick
