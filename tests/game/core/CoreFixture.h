#pragma once
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/core/AudioManager.h"
#include "game/core/DataManager.h"
#include "game/core/EventUtil.h"
#include "game/core/GameObjectPool.h"
#include "game/core/PeopleSkinCfg.h"
#include "game/core/PrefabsManager.h"
#include "game/services/AnalyticsService.h"
#include "game/services/LocalAdSdk.h"
#include "support/EngineFixture.h"

namespace Tamblewick::test {

// A headless engine with the game's shared helpers. The game's state (event bus, sound switch, effect pool,
// the ad SDK stand-in, the analytics session) belongs to the engine, so every test starts clean.
class CoreFixture : public engine::test::EngineFixture {
protected:
    // Skins 0 and 1 are free, 2 is cheap, 5 and 6 are the good ones (Quality > 1).
    static std::vector<PeopleSkinCfg> SmallSkinTable() {
        auto skin = [](int id, int quality, int price) {
            PeopleSkinCfg c;
            c.Id = id;
            c.Name = "skin_" + std::to_string(id);
            c.Quality = quality;
            c.Price = price;
            return c;
        };
        return {skin(0, 1, 0), skin(1, 1, 0), skin(2, 1, 200), skin(5, 2, 800), skin(6, 3, 2000)};
    }

    // A catalogue and a data manager on one object, as the game scene has them; the catalogue holds
    // `skins`. Every new engine (RestartEngine) needs them made again.
    DataManager* MakeManagers(std::vector<PeopleSkinCfg> skins = SmallSkinTable()) {
        engine::GameObject* go = engine::GameObject::Create("Managers");
        go->AddComponent<PrefabsManager>()->SetPeopleEntity(std::move(skins));
        return go->AddComponent<DataManager>();
    }

    // A new engine on the same data folder: the next start-up of the game.
    void NextStartUp() { RestartEngine(DefaultConfig()); }
};

}  // namespace Tamblewick::test
