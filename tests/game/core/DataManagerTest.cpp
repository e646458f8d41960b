/*
 * Checks the player's profile as the DataManager keeps it: creation, every kind of change, storage
 * in PlayerPrefs under "PlayerData", and recovery when the stored document is damaged. A typical
 * test makes the managers, calls InitPlayerData to load or create the profile, changes something,
 * and then compares the profile in memory with the stored document. Tests about later sessions
 * call NextStartUp, which keeps the data folder but replaces the engine, so the managers must be
 * made and initialised again. Damaged documents are written straight into PlayerPrefs before such
 * a start, and the tests then look for the kept original, the logged problem and the mended
 * profile.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>

#include <sqlite3.h>

#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/DebugText.h"
#include "game/core/CoreFixture.h"
#include "game/core/LevelDataResultEntity.h"
#include "game/flow/UIManager.h"

namespace Tamblewick::test {
namespace {

class DataManagerTest : public CoreFixture {
protected:
    // Parses what is in PlayerPrefs now, independently of the manager's copy in memory, and
    // expects a document without problems. EXPECT is needed here because ASSERT returns without a
    // value and does not compile in a function that returns one. The call to problems.front() runs
    // only when the check fails, and then the list has an entry.
    static PlayerDataEntity Stored() {
        PlayerDataEntity p;
        std::vector<std::string> problems;
        EXPECT_TRUE(PlayerDataEntity::FromJson(engine::PlayerPrefs::GetString("PlayerData"), "stored", p, problems));
        EXPECT_TRUE(problems.empty()) << problems.front();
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
    // Skins 0 and 1 both cost nothing, but one start gives only the first of them.
    EXPECT_EQ(p.Skins, std::vector<int>{0});
    ASSERT_TRUE(p.Pets.has_value());
    EXPECT_FALSE(p.CurLevetItem.has_value());
    EXPECT_TRUE(AudioManager::AllowPlay);
    EXPECT_EQ(Stored().Skins, std::vector<int>{0}) << "stored at once";
}

TEST_F(DataManagerTest, OneFreeSkinPerStartUp) {
    MakeManagers()->InitPlayerData();
    // The pointer from the previous MakeManagers belongs to the old engine, so a new manager is
    // fetched after each restart.
    NextStartUp();
    DataManager* data = MakeManagers();
    data->InitPlayerData();
    EXPECT_EQ(data->PlayerData.Skins, (std::vector<int>{0, 1}));
    NextStartUp();
    data = MakeManagers();
    data->InitPlayerData();
    // The third start finds both free skins owned and adds nothing; the others have a price.
    EXPECT_EQ(data->PlayerData.Skins, (std::vector<int>{0, 1}));
}

TEST_F(DataManagerTest, ANewProfileIsNotStoredWhenNoSkinIsFree) {
    auto skins = SmallSkinTable();
    // Even the free skins now cost 1, so there is no gift, and without the gift nothing causes the
    // new profile to be written.
    for (auto& s : skins) s.Price += 1;
    MakeManagers(skins)->InitPlayerData();
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("PlayerData"));
}

TEST_F(DataManagerTest, OlderDocumentsGetAnEmptyPetListAndKeepAbsentItems) {
    // Lists both free skins already, so this start adds no skin. Volume 0 must switch the sound
    // off, and the unknown key must pass without an error.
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
    std::vector<std::string> problems;
    ASSERT_TRUE(PlayerDataEntity::FromJson(p.ToJson(), "test", back, problems));
    EXPECT_TRUE(problems.empty());
    // Comparing the two texts covers every member that is written, but would not notice one that
    // both writer and reader leave out.
    EXPECT_EQ(back.ToJson(), p.ToJson());
    EXPECT_EQ(back.AdItem, ItemType::Invisible);
    // An absent item list is written as null rather than dropped, which keeps it distinct from an
    // empty list.
    EXPECT_NE(PlayerDataEntity::CreateNew().ToJson().find("\"CurLevetItem\":null"), std::string::npos);
}

TEST_F(DataManagerTest, GoldNeverFallsBelowZeroAndTheDisplayFollows) {
    // The display exists before the profile is loaded, so it can follow each change of gold.
    UIManager* ui = engine::GameObject::Create("UI")->AddComponent<UIManager>();
    DataManager* data = MakeManagers();
    data->InitPlayerData();
    data->UpdateGoldNum(30);
    EXPECT_EQ(ui->goldDisplayTarget, 30);
    EXPECT_EQ(ui->goldDisplayNum, 0) << "a rise is counted up by the display";
    ui->UpdatePlayerInfo();  // shows 30 at once
    EXPECT_EQ(ui->goldDisplayNum, 30);
    // 30 - 50 would be -20; the balance stops at 0 and the stored value with it.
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
    // The result is shared, not copied: the fields filled in afterwards show up in GetGoldNum and
    // GetKeyNum right away.
    data->InitLevelData(result);
    result->RescuedGold = 20;
    result->CollectNum = 15;
    result->CaughtGold = 1;
    result->Key = 1;
    result->CurLevetItem = {static_cast<int>(ItemType::Key)};
    // Banked gold plus the three earnings of the level: 100 + 20 + 15 + 1 = 136. Keys add up the
    // same way, 2 + 1 = 3.
    EXPECT_EQ(data->GetGoldNum(), 136);
    EXPECT_EQ(data->GetKeyNum(), 3);
    // Writing to the result tells the display nothing, so it still shows the banked 2.
    EXPECT_EQ(ui->keyDisplayNum, 2);

    data->SaveLevelData(*result);
    EXPECT_EQ(data->PlayerData.Gold, 136);
    // SaveLevelData adds the earnings to the profile and also lets go of the level's result; if it
    // kept the result, the sum would count the 36 gold again.
    EXPECT_EQ(data->GetGoldNum(), 136) << "no longer counted twice";
    EXPECT_EQ(data->PlayerData.Key, 3);
    EXPECT_EQ(data->GetLevelData(), nullptr);
    EXPECT_EQ(Stored().Gold, 136);
    // Items are stored as their numbers; ItemType::Key is 5.
    EXPECT_EQ(*Stored().CurLevetItem, std::vector<int>{5});
}

TEST_F(DataManagerTest, FoundItemsLastUntilTheLevelIndexChanges) {
    DataManager* data = MakeManagers();
    data->InitPlayerData();
    LevelDataResultEntity result;
    result.CurLevetItem = {static_cast<int>(ItemType::Accelerate)};
    data->SaveLevelData(result);
    data->SaveLevelData(result);  // the same index replayed keeps what was found
    // The same item saved twice gives two entries: finds are appended without looking for
    // duplicates.
    EXPECT_EQ(data->GetLevelItemInfo().size(), 2u);
    EXPECT_EQ(data->NextLevel(), 1);
    EXPECT_TRUE(data->GetLevelItemInfo().empty());
    // Puts an item back into the list, so that SetLevel has something to clear as well.
    data->SaveLevelData(result);
    data->SetLevel(9);
    EXPECT_EQ(data->PlayerData.Level, 9);
    EXPECT_TRUE(Stored().CurLevetItem->empty());
}

TEST_F(DataManagerTest, SoundTogglesBetweenOffAndOn) {
    DataManager* data = MakeManagers();
    data->InitPlayerData();
    // The return value is the new state. A new profile starts with Volume 1, so the first call
    // switches the sound off and the second sets Volume back to 1.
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
    // The handlers are bound to this object's address, so it has to live through both changes.
    ChoiceWatcher w{data, {}};
    EventUtil::AddListener(GameEventType::ChangeSkin, EventHandler::Bind(&w, &ChoiceWatcher::OnSkin));
    EventUtil::AddListener(GameEventType::ChangePet, EventHandler::Bind(&w, &ChoiceWatcher::OnPet));
    data->ChangeSkin(5);
    data->ChangePet(3);
    // Pairs of event argument and profile value at that moment. The skin event carries 5 while the
    // profile still says 0; the pet event carries 3 and the profile already says 3. A listener to
    // the skin event must therefore use the argument, not the profile.
    EXPECT_EQ(w.seen, (std::vector<std::pair<int, int>>{{5, 0}, {3, 3}}));
    EXPECT_EQ(Stored().SkinId, 5);
    EXPECT_EQ(Stored().PetId, 3);
}

TEST_F(DataManagerTest, NoGoodSkinLeftEvenWhenCheapOnesAreMissing) {
    DataManager* data = MakeManagers();
    data->InitPlayerData();
    // Asked repeatedly, since the pick may differ from call to call while both good skins are free
    // to choose. Skins 1 and 2 are not owned either, but their Quality of 1 keeps them out.
    for (int i = 0; i < 20; ++i) {
        const int id = data->GetNoHaveGoodSkinId();
        EXPECT_TRUE(id == 5 || id == 6) << id;
    }
    data->AddSkin(5);
    data->AddSkin(6);
    // With 5 and 6 owned the answer is -1, even though skin 2 could still be bought.
    EXPECT_EQ(data->GetNoHaveGoodSkinId(), -1);
}

TEST_F(DataManagerTest, ThePetIsTheRecordOfTheChosenId) {
    DataManager* data = MakeManagers();
    // The pet table is put in place by hand, because MakeManagers fills only the skin catalogue.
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
    // An id without a record gives null, just like 0, so callers have to check the result.
    EXPECT_EQ(data->GetPlayerPet(), nullptr);
}

TEST_F(DataManagerTest, EveryChangeReachesTheNextStartUp) {
    DataManager* data = MakeManagers();
    data->InitPlayerData();
    data->UpdateKey(4);
    data->SetJoystickSize(0.5f);
    data->AddPet(2);
    data->SetLevelSkinStep(3);
    // No separate save is called before the restart: the four setters above have to get their
    // values to the store themselves.
    NextStartUp();
    // Made before InitPlayerData, so that loading the profile can pass its key count and joystick
    // size to the display.
    UIManager* ui = engine::GameObject::Create("UI")->AddComponent<UIManager>();
    data = MakeManagers();
    data->InitPlayerData();
    EXPECT_EQ(data->PlayerData.Key, 4);
    EXPECT_EQ(data->PlayerData.JoystickSize, 0.5f);
    EXPECT_EQ(*data->PlayerData.Pets, std::vector<int>{2});
    EXPECT_EQ(data->PlayerData.LevelSkinStep, 3);
    EXPECT_EQ(ui->keyDisplayNum, 4);
    // The stored size is not the scale itself: 0.5 in the profile arrives as a scale of 0.75.
    EXPECT_FLOAT_EQ(ui->joystickScale, 0.75f);
}

// ---- a stored document that cannot be read as it stands ------------------------------------------------

// Documents that are no JSON object at all: kept aside, and play goes on from the backup or a new profile.
TEST_F(DataManagerTest, AnUnreadableDocumentIsKeptAsideAndPlayStartsFresh) {
    const std::string cases[] = {
        "{\"Gold\": 12, \"Skins\": [",
        "still not json",
        "[1, 2]",
        R"({"Skins":[0],"Gold":1e400})",  // beyond the double range
        "\x01\x02 torn",
    };
    // Runs on through all cases, because the data folder survives each restart and the copies kept
    // earlier stay there: the five documents end up under the suffixes 1 to 5.
    int aside = 0;
    for (const std::string& text : cases) {
        // Written through the old engine and read by the next one, just as a damaged document
        // would be met at start-up.
        engine::PlayerPrefs::SetString("PlayerData", text);
        NextStartUp();
        DataManager* data = MakeManagers();
        data->InitPlayerData();
        const std::string key = "PlayerData.unreadable." + std::to_string(++aside);
        // A later unreadable document never overwrites one kept before.
        EXPECT_EQ(engine::PlayerPrefs::GetString(key), text);
        EXPECT_TRUE(log().ContainsError(key)) << text;
        EXPECT_TRUE(log().ContainsError("已新建存档")) << text;
        EXPECT_EQ(data->PlayerData.Name, "Player");
        EXPECT_EQ(Stored().Skins, std::vector<int>{0}) << "the main key holds a readable profile again";
        if (text.find("1e400") != std::string::npos) {
            // The column is where the number begins: in {"Skins":[0],"Gold":1e400} the digit 1 is
            // the 21st character.
            EXPECT_TRUE(log().ContainsError("prefs.db PlayerData: malformed JSON at line 1, column 21: "))
                << "the number beyond range is named with its place";
        }
    }
}

TEST_F(DataManagerTest, AnUnreadableDocumentFallsBackToTheNewestReadableCopy) {
    DataManager* data = MakeManagers();
    data->InitPlayerData();
    data->UpdateGoldNum(100);
    data->UpdateGoldNum(50);  // the backup now holds the 100-gold document
    // Replaces only the main key. The newest profile, with 150 gold, is lost by this, and the
    // backup one step older is what can be restored.
    engine::PlayerPrefs::SetString("PlayerData", "\x01\x02 torn");
    NextStartUp();
    data = MakeManagers();
    data->InitPlayerData();
    EXPECT_EQ(data->PlayerData.Gold, 100);
    EXPECT_EQ(engine::PlayerPrefs::GetString("PlayerData.unreadable.1"), "\x01\x02 torn");
    EXPECT_TRUE(log().ContainsError("PlayerData.backup"));
    // The restored profile is also written back to the main key, so the next start does not need
    // the backup.
    EXPECT_EQ(Stored().Gold, 100);
}

// One bad member costs only that member: the rest of the profile stays, the original is kept aside, and the
// mended profile is what is stored from now on.
TEST_F(DataManagerTest, BadMembersFallBackOneByOne) {
    // A null problem marks a member that must be accepted without an error and without a copy
    // being kept aside.
    struct Case {
        const char* member;  // the bad member in {"Name":"Ann","Gold":40,"Key":3,"Skins":[0,2], <member>}
        const char* problem;
        std::function<void(const PlayerDataEntity&)> check;
    };
    // The cases show two ways of falling back. A value of the wrong kind gives the member's
    // default, so 12.5 or "lots" as Gold becomes 0, while 12.0 counts as whole. A whole number out
    // of range goes to the nearest limit: Gold 1e300 becomes the largest int and -5 becomes 0. Key
    // may be negative, so its lower limit is the smallest int. 1e39 as Volume is more than a float
    // can hold.
    const Case cases[] = {
        {R"("Gold":12.0)", nullptr, [](const PlayerDataEntity& p) { EXPECT_EQ(p.Gold, 12); }},
        {R"("Gold":12.5)", "\"Gold\" must be a whole number", [](const PlayerDataEntity& p) { EXPECT_EQ(p.Gold, 0); }},
        {R"("Gold":"lots")", "\"Gold\" must be a whole number",
         [](const PlayerDataEntity& p) { EXPECT_EQ(p.Gold, 0); }},
        {R"("Gold":1e300)", "\"Gold\" is out of range",
         [](const PlayerDataEntity& p) { EXPECT_EQ(p.Gold, std::numeric_limits<int>::max()); }},
        {R"("Gold":-5)", "\"Gold\" is out of range", [](const PlayerDataEntity& p) { EXPECT_EQ(p.Gold, 0); }},
        {R"("Level":-1)", "\"Level\" is out of range", [](const PlayerDataEntity& p) { EXPECT_EQ(p.Level, 0); }},
        {R"("Level":-2147483648)", "\"Level\" is out of range",
         [](const PlayerDataEntity& p) { EXPECT_EQ(p.Level, 0); }},
        {R"("Key":-9999999999)", "\"Key\" is out of range",
         [](const PlayerDataEntity& p) { EXPECT_EQ(p.Key, std::numeric_limits<int>::min()); }},
        {R"("Volume":1e39)", "\"Volume\" is out of range",
         [](const PlayerDataEntity& p) { EXPECT_EQ(p.Volume, 1.0f); }},
        {R"("JoystickSize":-3)", "\"JoystickSize\" is out of range",
         [](const PlayerDataEntity& p) { EXPECT_EQ(p.JoystickSize, 0.0f); }},
        {R"("HasBuyNOAds":1)", "\"HasBuyNOAds\" must be true or false",
         [](const PlayerDataEntity& p) { EXPECT_FALSE(p.HasBuyNOAds); }},
        {R"("AdItem":77)", "\"AdItem\" is not an item number",
         [](const PlayerDataEntity& p) { EXPECT_EQ(p.AdItem, ItemType::None); }},
        {R"("Pets":{"a":1})", "\"Pets\" must be a list",
         [](const PlayerDataEntity& p) { EXPECT_TRUE(p.Pets->empty()); }},
        {R"("Pets":[4,"x",5.5,3e9,5])", "\"Pets\" has 3 entries",
         [](const PlayerDataEntity& p) {
             // "x", 5.5 and 3e9 are dropped, the last because it exceeds the int range; the good
             // entries 4 and 5 keep their order.
             EXPECT_EQ(*p.Pets, (std::vector<int>{4, 5}));
         }},
        {R"("Name":"NNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNN")",
         "\"Name\" is longer than 64 characters",
         [](const PlayerDataEntity& p) { EXPECT_EQ(p.Name, std::string(64, 'N')); }},
    };
    int aside = 0;
    for (const Case& c : cases) {
        // For Gold, Key and Name the tested member repeats a key that the text already has, and
        // the later one counts: 12.0 gives 12 gold, not 40.
        const std::string text = std::string(R"({"Name":"Ann","Gold":40,"Key":3,"Skins":[0,2],)") + c.member + "}";
        engine::PlayerPrefs::SetString("PlayerData", text);
        NextStartUp();
        DataManager* data = MakeManagers();
        data->InitPlayerData();
        const PlayerDataEntity& p = data->PlayerData;
        c.check(p);
        // The list from the document stays in front and the gift of this start is appended; 0 is
        // already owned, so the gift is 1.
        EXPECT_EQ(p.Skins, (std::vector<int>{0, 2, 1})) << c.member << " (1 is the free skin of this start)";
        // The case that tests Name brings its own, so "Ann" is expected only in the others.
        if (std::string(c.member).find("\"Name\"") == std::string::npos) {
            EXPECT_EQ(p.Name, "Ann") << c.member;
        }
        if (c.problem) {
            EXPECT_TRUE(log().ContainsError(c.problem)) << c.member;
            // Only documents with a problem use up a number: the accepted 12.0 leaves none, and
            // 12.5 is kept under suffix 1.
            const std::string key = "PlayerData.unreadable." + std::to_string(++aside);
            EXPECT_EQ(engine::PlayerPrefs::GetString(key), text) << c.member;
            EXPECT_EQ(Stored().ToJson(), p.ToJson()) << "the mended profile replaces the stored one";
        } else {
            EXPECT_FALSE(log().HasError()) << c.member;
        }
    }
}

TEST_F(DataManagerTest, AMissingSkinListOrAHugeDocumentKeepsTheRest) {
    // Unlike the other absent members, a missing Skins list counts as a problem, so the original
    // is kept aside even though the rest is readable.
    engine::PlayerPrefs::SetString("PlayerData", R"({"Name":"Ann","Gold":999})");
    DataManager* data = MakeManagers();
    data->InitPlayerData();
    EXPECT_EQ(data->PlayerData.Gold, 999);
    EXPECT_EQ(data->PlayerData.Skins, std::vector<int>{0}) << "the free skin is given again";
    EXPECT_TRUE(log().ContainsError("\"Skins\" is missing"));
    EXPECT_EQ(engine::PlayerPrefs::GetString("PlayerData.unreadable.1"), R"({"Name":"Ann","Gold":999})");

    std::string huge = R"({"Gold":5,"Skins":[)";
    // 600000 entries of two characters make about 1.2 million bytes, enough to pass the size
    // limit.
    for (int i = 0; i < 600000; ++i) huge += "7,";
    huge += "0]}";
    engine::PlayerPrefs::SetString("PlayerData", huge);
    NextStartUp();
    data = MakeManagers();
    data->InitPlayerData();
    EXPECT_TRUE(log().ContainsError("larger than 1 MB"));
    EXPECT_EQ(engine::PlayerPrefs::GetString("PlayerData.unreadable.2"), huge);
    EXPECT_EQ(data->PlayerData.Gold, 5);
    // The list is cut to its first MaxListLength entries, all of them 7. The 0 at its end is cut
    // off too, so skin 0 counts as not owned and is given again, which makes one more.
    EXPECT_EQ(data->PlayerData.Skins.size(), PlayerDataEntity::MaxListLength + 1)
        << "the first entries, then skin 0 given free";
    // The shortened profile fits under the limit, so it does not count as too large at the next
    // start.
    EXPECT_LT(engine::PlayerPrefs::GetString("PlayerData").size(), PlayerDataEntity::MaxDocumentBytes);
}

// Counts taken from a profile stop at the int range's ends instead of overflowing.
TEST_F(DataManagerTest, CountsSaturateAtTheIntegerLimits) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    engine::PlayerPrefs::SetString("PlayerData",
                                   R"({"Skins":[0],"Gold":2147483647,"Key":-2147483648,"Level":2147483647})");
    DataManager* data = MakeManagers();
    data->InitPlayerData();
    // Gold is already at the largest int; adding 10 must leave it there instead of wrapping to a
    // negative number.
    data->UpdateGoldNum(10);
    EXPECT_EQ(data->PlayerData.Gold, kMax);
    data->UpdateKey(-1);
    EXPECT_EQ(data->PlayerData.Key, kMin);
    // From the smallest int, the first addition gives -1 and the second gives the largest int
    // minus 1. Neither sum overflows, so the exact result is expected.
    data->UpdateKey(kMax);
    data->UpdateKey(kMax);
    EXPECT_EQ(data->PlayerData.Key, kMax - 1);
    // The index is already the largest int, so there is no next level and it stays where it is.
    EXPECT_EQ(data->NextLevel(), kMax);
    // Every second level is a boss level. The level number is the index plus 1, so for the largest
    // index it is 2^31, which does not fit in an int and must be computed in a wider way.
    data->BossLevel = 2;
    EXPECT_TRUE(data->IsBossLevel(kMax)) << "level number 2^31 is even";

    auto result = std::make_shared<LevelDataResultEntity>();
    // The two gold fields overflow an int even without the profile's own gold, so the sum has to
    // be limited at each step or taken in a wider type. The 5 keys push a count that is 1 below
    // the limit past it.
    result->RescuedGold = kMax;
    result->CollectNum = kMax;
    result->Key = 5;
    data->InitLevelData(result);
    EXPECT_EQ(data->GetGoldNum(), kMax);
    EXPECT_EQ(data->GetKeyNum(), kMax);
    data->SaveLevelData(*result);
    EXPECT_EQ(data->PlayerData.Gold, kMax);
    EXPECT_EQ(data->PlayerData.Key, kMax);
    // SetLevel applies the same lower limit as reading a document does: a negative index becomes
    // 0.
    data->SetLevel(kMin);
    EXPECT_EQ(data->PlayerData.Level, 0) << "progress never goes below the first level";
}

// A document as an earlier version of the game wrote it, every member away from its default: a stored key
// renamed or dropped in both writer and reader fails here.
TEST_F(DataManagerTest, AStoredDocumentOfAnEarlierVersionReadsMemberByMember) {
    std::ifstream in(std::string(TAMBLEWICK_SOURCE_DIR) + "/tests/game/core/data/PlayerData.v1.json");
    ASSERT_TRUE(in);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration. Line ends at the end of the file are removed next, because the text is compared
    // exactly with the writer's output at the end.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    PlayerDataEntity p;
    std::vector<std::string> problems;
    ASSERT_TRUE(PlayerDataEntity::FromJson(text, "PlayerData.v1.json", p, problems));
    EXPECT_TRUE(problems.empty()) << problems.front();
    EXPECT_EQ(p.Name, "Ann");
    EXPECT_EQ(p.Gold, 1234);
    EXPECT_EQ(p.Level, 56);
    EXPECT_EQ(p.SkinId, 3);
    EXPECT_EQ(p.Key, 7);
    EXPECT_EQ(p.Volume, 0.0f);
    EXPECT_EQ(p.Skins, (std::vector<int>{0, 3, 5}));
    // The optional is compared with the list directly; an absent list would compare unequal, so no
    // separate has_value check is needed.
    EXPECT_EQ(p.CurLevetItem, (std::vector<int>{5, 6}));
    EXPECT_EQ(p.AdItem, ItemType::Invisible);
    EXPECT_EQ(p.LevelSkinStep, 55);
    EXPECT_EQ(p.JoystickSize, 0.25f);
    EXPECT_TRUE(p.HasBuyNOAds);
    EXPECT_EQ(p.GuideStage, 2);
    EXPECT_EQ(p.SceneBGId, 4);
    EXPECT_EQ(p.PetId, 6);
    EXPECT_EQ(p.Pets, (std::vector<int>{6, 2}));
    // An exact comparison, so the order of the keys and the format of the numbers are fixed as
    // well as the names.
    EXPECT_EQ(p.ToJson(), text) << "today's writer still writes the same document";
}

// Another process holds the store: the level's gold is not lost, it goes in once the lock is gone (at the
// latest when the game exits), and the player is told once that progress is not being saved.
TEST_F(DataManagerTest, ALevelEndDuringALockReachesTheStoreOnceTheLockIsGone) {
    DataManager* data = MakeManagers();
    data->InitPlayerData();
    data->UpdateGoldNum(10);
    // A second connection to the same database file plays the part of the other process.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dataDir() + "/prefs.db").c_str(), &other), SQLITE_OK);
    // The exclusive transaction locks the file against writes from the game's own connection until
    // the ROLLBACK below.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    auto result = std::make_shared<LevelDataResultEntity>();
    result->CollectNum = 40;
    result->Key = 2;
    data->InitLevelData(result);
    // The profile in memory takes the earnings at once; only the write to the store fails, which
    // must be logged and start the notice.
    data->SaveLevelData(*result);
    EXPECT_TRUE(log().ContainsError(DataManager::SaveFailedNotice));
    EXPECT_TRUE(data->SaveFailedNoticeShowing());
    const int before = engine::DebugText::queuedCount();
    // Called directly instead of stepping a frame, so that the one extra text can be counted right
    // after it is queued.
    data->Update();
    EXPECT_EQ(engine::DebugText::queuedCount(), before + 1) << "the notice is drawn this frame";

    // The lock has to go before the restart, because the pending write gets its last chance when
    // the old engine closes its store.
    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    // Half a second more than the notice lasts, so the check does not fall exactly on its end.
    StepSeconds(DataManager::SaveFailedNoticeSeconds + 0.5f);
    EXPECT_FALSE(data->SaveFailedNoticeShowing()) << "shown for a while, once";
    NextStartUp();  // the engine closes its store as the game does at exit
    data = MakeManagers();
    data->InitPlayerData();
    // 10 gold from before the lock and 40 from the level: the write that failed was made up for.
    EXPECT_EQ(data->PlayerData.Gold, 50);
    EXPECT_EQ(data->PlayerData.Key, 2);
}

}  // namespace
}  // namespace Tamblewick::test
