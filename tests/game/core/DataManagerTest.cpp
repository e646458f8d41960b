#include <gtest/gtest.h>

#include <memory>

#include "engine/storage/PlayerPrefs.h"
#include "game/core/CoreFixture.h"
#include "game/flow/UIManager.h"
#include "game/core/LevelDataResultEntity.h"

namespace Tamblewick::test {
namespace {

class DataManagerTest : public CoreFixture {
protected:
    static PlayerDataEntity Stored() {
        PlayerDataEntity p;
        std::string problem;
        EXPECT_TRUE(PlayerDataEntity::FromJson(engine::PlayerPrefs::GetString("PlayerData"), p, problem)) << problem;
        return p;
    }
};

TEST_F(DataManagerTest, FirstStartCreatesTheDefaultProfileWithTheFirstFreeSkin) {
    DataManager* data = MakeManagers();
    data->InitPlayerData();
    const PlayerDataEntity& p = data->PlayerData;
    EXPECT_EQ(p.Name, "Player");
    EXPECT_EQ(p.Gold, 0);
    EXPECT_EQ(p.Key, 0);
    EXPECT_EQ(p.Level, 0);
    EXPECT_EQ(p.Volume, 1.0f);
    EXPECT_EQ(p.JoystickSize, 1.0f);
    EXPECT_EQ(p.Skins, std::vector<int>{0});
    ASSERT_TRUE(p.Pets.has_value());
    EXPECT_FALSE(p.CurLevetItem.has_value());
    EXPECT_TRUE(AudioManager::AllowPlay);
    EXPECT_EQ(Stored().Skins, std::vector<int>{0}) << "stored at once";
}

TEST_F(DataManagerTest, OneFreeSkinPerStartUp) {
    MakeManagers()->InitPlayerData();
    NextStartUp();
    DataManager* data = MakeManagers();
    data->InitPlayerData();
    EXPECT_EQ(data->PlayerData.Skins, (std::vector<int>{0, 1}));
    NextStartUp();
    data = MakeManagers();
    data->InitPlayerData();
    EXPECT_EQ(data->PlayerData.Skins, (std::vector<int>{0, 1}));
}

TEST_F(DataManagerTest, ANewProfileIsNotStoredWhenNoSkinIsFree) {
    auto skins = SmallSkinTable();
    for (auto& s : skins) s.Price += 1;
    MakeManagers(skins)->InitPlayerData();
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("PlayerData"));
}

TEST_F(DataManagerTest, OlderDocumentsGetAnEmptyPetListAndKeepAbsentItems) {
    engine::PlayerPrefs::SetString("PlayerData", R"({"Name":"Ann","Gold":12,"Volume":0,"Skins":[0,1],"Unknown":3})");
    DataManager* data = MakeManagers();
    data->InitPlayerData();
    ASSERT_TRUE(data->PlayerData.Pets.has_value());
    EXPECT_TRUE(data->PlayerData.Pets->empty());
    EXPECT_FALSE(data->PlayerData.CurLevetItem.has_value());
    EXPECT_EQ(data->PlayerData.Gold, 12);
    EXPECT_EQ(data->PlayerData.JoystickSize, 0.0f) << "a missing key reads as 0, not the new-profile value";
    EXPECT_FALSE(AudioManager::AllowPlay);
    EXPECT_FALSE(log().HasError());
}

TEST_F(DataManagerTest, TheDocumentRoundTripsWithEveryMember) {
    PlayerDataEntity p = PlayerDataEntity::CreateNew();
    p.Gold = 7;
    p.Level = 45;
    p.SkinId = 3;
    p.Key = -2;
    p.Skins = {0, 3};
    p.CurLevetItem = std::vector<int>{5, 6};
    p.AdItem = ItemType::Invisible;
    p.LevelSkinStep = 44;
    p.JoystickSize = 0.25f;
    p.HasBuyNOAds = true;
    p.GuideStage = 2;
    p.SceneBGId = 4;
    p.PetId = 6;
    p.Pets = std::vector<int>{6};
    PlayerDataEntity back;
    std::string problem;
    ASSERT_TRUE(PlayerDataEntity::FromJson(p.ToJson(), back, problem)) << problem;
    EXPECT_EQ(back.ToJson(), p.ToJson());
    EXPECT_EQ(back.AdItem, ItemType::Invisible);
    EXPECT_NE(PlayerDataEntity::CreateNew().ToJson().find("\"CurLevetItem\":null"), std::string::npos);
}

TEST_F(DataManagerTest, GoldNeverFallsBelowZeroAndTheDisplayFollows) {
    UIManager* ui = engine::GameObject::Create("UI")->AddComponent<UIManager>();
    DataManager* data = MakeManagers();
    data->InitPlayerData();
    data->UpdateGoldNum(30);
    EXPECT_EQ(ui->goldDisplayTarget, 30);
    EXPECT_EQ(ui->goldDisplayNum, 0) << "a rise is counted up by the display";
    ui->UpdatePlayerInfo();  // shows 30 at once
    EXPECT_EQ(ui->goldDisplayNum, 30);
    data->UpdateGoldNum(-50);
    EXPECT_EQ(data->PlayerData.Gold, 0);
    EXPECT_EQ(ui->goldDisplayNum, 0) << "a fall is shown at once";
    EXPECT_EQ(Stored().Gold, 0);
}

TEST_F(DataManagerTest, ALevelsEarningsShowDuringPlayAndAreBankedAtTheEnd) {
    UIManager* ui = engine::GameObject::Create("UI")->AddComponent<UIManager>();
    DataManager* data = MakeManagers();
    data->InitPlayerData();
    data->UpdateGoldNum(100);
    data->UpdateKey(2);
    auto result = std::make_shared<LevelDataResultEntity>();
    data->InitLevelData(result);
    result->RescuedGold = 20;
    result->CollectNum = 15;
    result->CaughtGold = 1;
    result->Key = 1;
    result->CurLevetItem = {static_cast<int>(ItemType::Key)};
    EXPECT_EQ(data->GetGoldNum(), 136);
    EXPECT_EQ(data->GetKeyNum(), 3);
    EXPECT_EQ(ui->keyDisplayNum, 2);

    data->SaveLevelData(*result);
    EXPECT_EQ(data->PlayerData.Gold, 136);
    EXPECT_EQ(data->GetGoldNum(), 136) << "no longer counted twice";
    EXPECT_EQ(data->PlayerData.Key, 3);
    EXPECT_EQ(data->GetLevelData(), nullptr);
    EXPECT_EQ(Stored().Gold, 136);
    EXPECT_EQ(*Stored().CurLevetItem, std::vector<int>{5});
}

TEST_F(DataManagerTest, FoundItemsLastUntilTheLevelIndexChanges) {
    DataManager* data = MakeManagers();
    data->InitPlayerData();
    LevelDataResultEntity result;
    result.CurLevetItem = {static_cast<int>(ItemType::Accelerate)};
    data->SaveLevelData(result);
    data->SaveLevelData(result);  // the same index replayed keeps what was found
    EXPECT_EQ(data->GetLevelItemInfo().size(), 2u);
    EXPECT_EQ(data->NextLevel(), 1);
    EXPECT_TRUE(data->GetLevelItemInfo().empty());
    data->SaveLevelData(result);
    data->SetLevel(9);
    EXPECT_EQ(data->PlayerData.Level, 9);
    EXPECT_TRUE(Stored().CurLevetItem->empty());
}

TEST_F(DataManagerTest, SoundTogglesBetweenOffAndOn) {
    DataManager* data = MakeManagers();
    data->InitPlayerData();
    EXPECT_FALSE(data->ChanageAudio());
    EXPECT_FALSE(AudioManager::AllowPlay);
    EXPECT_EQ(Stored().Volume, 0.0f);
    EXPECT_TRUE(data->ChanageAudio());
    EXPECT_TRUE(AudioManager::AllowPlay);
    EXPECT_EQ(data->PlayerData.Volume, 1.0f);
}

// Records what the profile said while the event was being handled.
struct ChoiceWatcher {
    DataManager* data;
    std::vector<std::pair<int, int>> seen;  // (event argument, profile value)
    void OnSkin(const EventArg& arg) { seen.emplace_back(*arg.AsInt(), data->PlayerData.SkinId); }
    void OnPet(const EventArg& arg) { seen.emplace_back(*arg.AsInt(), data->PlayerData.PetId); }
};

TEST_F(DataManagerTest, SkinChangeIsAnnouncedBeforeItIsStoredAndPetChangeAfter) {
    DataManager* data = MakeManagers();
    data->InitPlayerData();
    ChoiceWatcher w{data, {}};
    EventUtil::AddListener(GameEventType::ChangeSkin, EventHandler::Bind(&w, &ChoiceWatcher::OnSkin));
    EventUtil::AddListener(GameEventType::ChangePet, EventHandler::Bind(&w, &ChoiceWatcher::OnPet));
    data->ChangeSkin(5);
    data->ChangePet(3);
    EXPECT_EQ(w.seen, (std::vector<std::pair<int, int>>{{5, 0}, {3, 3}}));
    EXPECT_EQ(Stored().SkinId, 5);
    EXPECT_EQ(Stored().PetId, 3);
}

TEST_F(DataManagerTest, NoGoodSkinLeftEvenWhenCheapOnesAreMissing) {
    DataManager* data = MakeManagers();
    data->InitPlayerData();
    for (int i = 0; i < 20; ++i) {
        const int id = data->GetNoHaveGoodSkinId();
        EXPECT_TRUE(id == 5 || id == 6) << id;
    }
    data->AddSkin(5);
    data->AddSkin(6);
    EXPECT_EQ(data->GetNoHaveGoodSkinId(), -1);
}

TEST_F(DataManagerTest, ThePetIsTheRecordOfTheChosenId) {
    DataManager* data = MakeManagers();
    data->PetCfgData = std::make_shared<PetCfgData>();
    for (int id : {1, 2}) {
        PetCfg pet;
        pet.Id = id;
        data->PetCfgData->PetCfgs.push_back(pet);
    }
    data->InitPlayerData();
    EXPECT_EQ(data->GetPlayerPet(), nullptr) << "PetId 0 is no pet";
    data->ChangePet(2);
    ASSERT_NE(data->GetPlayerPet(), nullptr);
    EXPECT_EQ(data->GetPlayerPet()->Id, 2);
    data->ChangePet(9);
    EXPECT_EQ(data->GetPlayerPet(), nullptr);
}

TEST_F(DataManagerTest, EveryChangeReachesTheNextStartUp) {
    DataManager* data = MakeManagers();
    data->InitPlayerData();
    data->UpdateKey(4);
    data->SetJoystickSize(0.5f);
    data->AddPet(2);
    data->SetLevelSkinStep(3);
    NextStartUp();
    UIManager* ui = engine::GameObject::Create("UI")->AddComponent<UIManager>();
    data = MakeManagers();
    data->InitPlayerData();
    EXPECT_EQ(data->PlayerData.Key, 4);
    EXPECT_EQ(data->PlayerData.JoystickSize, 0.5f);
    EXPECT_EQ(*data->PlayerData.Pets, std::vector<int>{2});
    EXPECT_EQ(data->PlayerData.LevelSkinStep, 3);
    EXPECT_EQ(ui->keyDisplayNum, 4);
    EXPECT_FLOAT_EQ(ui->joystickScale, 0.75f);
}

// ---- a stored document that cannot be read -------------------------------------------------------------

TEST_F(DataManagerTest, AnUnreadableDocumentIsKeptAsideAndPlayStartsFresh) {
    const std::string garbage = "{\"Gold\": 12, \"Skins\": [";
    engine::PlayerPrefs::SetString("PlayerData", garbage);
    DataManager* data = MakeManagers();
    data->InitPlayerData();
    EXPECT_EQ(engine::PlayerPrefs::GetString("PlayerData.unreadable.1"), garbage);
    EXPECT_TRUE(log().ContainsError("PlayerData.unreadable.1"));
    EXPECT_TRUE(log().ContainsError("已新建存档"));
    EXPECT_EQ(data->PlayerData.Name, "Player");
    EXPECT_EQ(Stored().Skins, std::vector<int>{0}) << "the main key holds a readable profile again";

    // A later unreadable document does not overwrite the one kept before.
    engine::PlayerPrefs::SetString("PlayerData", "still not json");
    NextStartUp();
    MakeManagers()->InitPlayerData();
    EXPECT_EQ(engine::PlayerPrefs::GetString("PlayerData.unreadable.1"), garbage);
    EXPECT_EQ(engine::PlayerPrefs::GetString("PlayerData.unreadable.2"), "still not json");
}

TEST_F(DataManagerTest, AnUnreadableDocumentFallsBackToTheNewestReadableCopy) {
    DataManager* data = MakeManagers();
    data->InitPlayerData();
    data->UpdateGoldNum(100);
    data->UpdateGoldNum(50);  // the backup now holds the 100-gold document
    engine::PlayerPrefs::SetString("PlayerData", "\x01\x02 torn");
    NextStartUp();
    data = MakeManagers();
    data->InitPlayerData();
    EXPECT_EQ(data->PlayerData.Gold, 100);
    EXPECT_EQ(engine::PlayerPrefs::GetString("PlayerData.unreadable.1"), "\x01\x02 torn");
    EXPECT_TRUE(log().ContainsError("PlayerData.backup"));
    EXPECT_EQ(Stored().Gold, 100);
}

TEST_F(DataManagerTest, ADocumentWithoutSkinsCountsAsUnreadable) {
    engine::PlayerPrefs::SetString("PlayerData", R"({"Name":"Ann","Gold":999})");
    DataManager* data = MakeManagers();
    data->InitPlayerData();
    EXPECT_EQ(data->PlayerData.Gold, 0);
    EXPECT_TRUE(log().ContainsError("\"Skins\" is missing"));
    EXPECT_EQ(engine::PlayerPrefs::GetString("PlayerData.unreadable.1"), R"({"Name":"Ann","Gold":999})");
}

TEST_F(DataManagerTest, AMemberOfTheWrongTypeCountsAsUnreadable) {
    engine::PlayerPrefs::SetString("PlayerData", R"({"Skins":[0],"Gold":"lots"})");
    MakeManagers()->InitPlayerData();
    EXPECT_TRUE(log().ContainsError("\"Gold\" must be a 32-bit integer"));
    EXPECT_TRUE(engine::PlayerPrefs::HasKey("PlayerData.unreadable.1"));
}

}  // namespace
}  // namespace Tamblewick::test
