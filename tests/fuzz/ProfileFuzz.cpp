// A stored profile: read at start-up, changed, saved; what is saved must read back as the live profile.
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/storage/PlayerPrefs.h"
#include "fuzz/FuzzSupport.h"
#include "game/core/DataManager.h"
#include "game/core/PrefabsManager.h"

using Tamblewick::DataManager;
using Tamblewick::PlayerDataEntity;

// Stores the input as the saved profile, lets a new DataManager load it, and then changes gold,
// keys, level, skins and settings. The stored text must then equal the live profile, parse without
// problems and serialise to the same text again. The holder and the stored keys are removed at the
// end, because engine and store are shared by all inputs of the process.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Engine& e = fuzz::Engine();
    // Made once and kept for later inputs. It offers skins 0 and 4, and 4 is the one added below.
    static Tamblewick::PrefabsManager* catalogue = [] {
        auto* c = engine::GameObject::Create("Catalogue")->AddComponent<Tamblewick::PrefabsManager>();
        Tamblewick::PeopleSkinCfg free, good;
        free.Id = 0;
        good.Id = 4;
        good.Price = 500;
        good.Quality = 2;
        c->PeopleConfigEntities = {free, good};
        return c;
    }();
    (void)catalogue;
    const std::string text(fuzz::Text(data, size));
    // Must be stored before InitPlayerData.
    engine::PlayerPrefs::SetString(DataManager::PlayerDataKey, text);

    engine::GameObject* holder = engine::GameObject::Create("Data");
    DataManager* dm = holder->AddComponent<DataManager>();
    dm->BossLevel = 5;
    dm->InitPlayerData();
    dm->UpdateGoldNum(25);
    dm->UpdateGoldNum(-10);
    dm->UpdateKey(3);
    dm->NextLevel();
    dm->AddSkin(4);
    dm->ChanageAudio();
    dm->SetJoystickSize(0.5f);
    dm->AdvanceSkinProgress();
    (void)dm->IsBossLevel(dm->PlayerData.Level);

    const std::string saved = engine::PlayerPrefs::GetString(DataManager::PlayerDataKey);
    if (saved != dm->PlayerData.ToJson()) fuzz::Finding("the stored document is not the live profile");
    PlayerDataEntity back;
    std::vector<std::string> problems;
    if (!PlayerDataEntity::FromJson(saved, "saved", back, problems)) fuzz::Finding("the saved profile cannot be read");
    if (!problems.empty()) fuzz::Finding("the saved profile reads with a problem: " + problems.front());
    // Comparing the serialised text covers every field that ToJson writes.
    if (back.ToJson() != saved)
        fuzz::Finding("the saved profile reads back different: " + saved + " / " + back.ToJson());

    engine::DestroyImmediate(holder);
    // Every input starts from an empty store.
    engine::PlayerPrefs::DeleteKey(DataManager::PlayerDataKey);
    engine::PlayerPrefs::DeleteKey(DataManager::BackupKey);
    // Numbered copies count up from 1, and the loop ends at the first number without a key.
    for (int n = 1; engine::PlayerPrefs::HasKey(DataManager::UnreadableKeyPrefix + std::to_string(n)); ++n)
        engine::PlayerPrefs::DeleteKey(DataManager::UnreadableKeyPrefix + std::to_string(n));
    e.Tick(1.0f / 60.0f);
    return 0;
}
