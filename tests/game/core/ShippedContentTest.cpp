/*
 * Loads the real manager templates, start-up tables and tunables, then follows the names held in
 * that data to the assets they stand for. The catalogue comes first, because the tables are read
 * through it and later lookups of materials, part models, foundations and effects go to it. The
 * levels and themes filled by the table load drive the foundation and theme checks further down,
 * so a failed load ends the test at once. Errors logged along the way gather in the fixture's log,
 * which is examined once at the end, after two frames have run.
 */
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/content/Resources.h"
#include "engine/render/Material.h"
#include "game/core/ConfigLoader.h"
#include "game/core/CoreFixture.h"

namespace Tamblewick::test {
namespace {

// Everything the catalogue and the data manager will be asked for in the shipped game loads without one
// error line, and the tables agree with the content they name.
class ShippedContentTest : public CoreFixture {
protected:
    // Joins the logged errors for a failure message, each on its own line, and gives an empty
    // string when there are none. The const_cast lets this const method call the fixture's log().
    std::string ErrorsText() const {
        std::ostringstream out;
        for (const auto& e : const_cast<ShippedContentTest*>(this)->log().Errors()) out << "\n  " << e;
        return out.str();
    }
    // Instantiates the template and returns the T on its root object. The result is null both when
    // no object was made and when the root has no T, so callers test one pointer for either
    // failure.
    template <class T>
    T* Place(const std::string& key) {
        engine::GameObject* go = engine::Instantiate(engine::Resources::LoadPrefab(key));
        return go ? go->GetComponent<T>() : nullptr;
    }
};

TEST_F(ShippedContentTest, TablesTunablesPetsAndTheWholeCatalogueLoadCleanly) {
    PrefabsManager* catalogue = Place<PrefabsManager>("Tamblewick/Prefabs/Managers/PrefabsManager");
    DataManager* data = Place<DataManager>("Tamblewick/Prefabs/Managers/DataManager");
    AudioManager* audio = Place<AudioManager>("Tamblewick/Prefabs/Managers/AudioManager");
    // Stops here on a null manager, since the code below dereferences all three.
    ASSERT_TRUE(catalogue && data && audio) << ErrorsText();
    catalogue->Init();

    // Tables, in start-up order.
    std::vector<LevelCfg> levels;
    std::map<int, std::vector<LevelBGCfg>> themes;
    // The last two arguments are filled by the call. This is an ASSERT because the level, theme
    // and foundation checks would prove nothing on empty tables.
    ASSERT_TRUE(ConfigLoader::LoadStartupTables(*catalogue, *data, levels, themes)) << ErrorsText();
    EXPECT_GE(levels.size(), 20u);
    // Ids count from 1 without gaps or reordering: position 0 holds Id 1 and position 19 holds Id
    // 20. A record can therefore be found by position Id - 1.
    for (size_t i = 0; i < levels.size(); ++i) EXPECT_EQ(levels[i].Id, static_cast<int>(i) + 1) << "position " << i;
    EXPECT_EQ(data->TurnAwardCfgs.size(), 10u) << "the wheel is laid out for ten slots";
    EXPECT_GE(data->GetNameCfgs().size(), 10u);
    ASSERT_TRUE(themes.count(0) && themes.count(-1));

    // Tunables: the template carries every value of the designers' file.
    nlohmann::json tunables;
    ASSERT_TRUE(engine::Resources::LoadJson("Tamblewick/Data/DataManagerTunables", tunables));
    // Integer and float fields are both widened to double so that one loop can compare them. Each
    // key must be spelled as in the JSON file, because it is also used for the lookup there.
    const std::map<std::string, double> numbers{{"LevelTime", data->LevelTime},
                                                {"AwardLevelTime", data->AwardLevelTime},
                                                {"AwardTurnTime", data->AwardTurnTime},
                                                {"Salvation", data->Salvation},
                                                {"CaughtGold", data->CaughtGold},
                                                {"BossLevel", data->BossLevel},
                                                {"MinPeopleNum", data->MinPeopleNum},
                                                {"GoldCoin", data->GoldCoin},
                                                {"GoldBrick", data->GoldBrick},
                                                {"AccTime", data->AccTime},
                                                {"ThroughTime", data->ThroughTime},
                                                {"InvTime", data->InvTime},
                                                {"FootPrintTime", data->FootPrintTime},
                                                {"AdKey", data->AdKey},
                                                {"AdLevelTime", data->AdLevelTime},
                                                {"RoleInitSpeed", data->RoleInitSpeed},
                                                {"RoleActSpeed", data->RoleActSpeed},
                                                {"BossSpeed", data->BossSpeed},
                                                {"AISeekerSenseDis", data->AISeekerSenseDis},
                                                {"FootPrintDis", data->FootPrintDis},
                                                {"ObserveSenseDis", data->ObserveSenseDis},
                                                {"WaitTime", data->WaitTime},
                                                {"CaughtCoolTime", data->CaughtCoolTime},
                                                {"RescuedCoolTime", data->RescuedCoolTime},
                                                {"KeyRewardCons", data->KeyRewardCons}};
    // The 3 are the two order strings and the reward list compared below, so 25 numbers here mean
    // 28 keys in the file. A key added to the file fails this line until it is compared as well.
    EXPECT_EQ(numbers.size() + 3, tunables.size()) << "every tunable is compared";
    // Both sides are narrowed to float before comparing. A float field holding 0.1 and widened to
    // double differs from the 0.1 parsed from JSON, so an exact double comparison would fail on
    // equal settings.
    for (const auto& [name, value] : numbers) EXPECT_FLOAT_EQ(value, tunables.at(name).get<double>()) << name;
    EXPECT_EQ(data->SpecialItemOrder, tunables.at("SpecialItemOrder").get<std::string>());
    EXPECT_EQ(data->KeyLevelOrder, tunables.at("KeyLevelOrder").get<std::string>());
    EXPECT_EQ(data->KeyRewardList, tunables.at("KeyRewardList").get<std::vector<int>>());

    // Pets: every record has its model and material.
    ASSERT_NE(data->PetCfgData, nullptr);
    EXPECT_EQ(data->PetCfgData->PetCfgs.size(), 7u);
    for (const PetCfg& pet : data->PetCfgData->PetCfgs) {
        EXPECT_TRUE(pet.PetPfb) << pet.Id;
        EXPECT_NE(pet.Material, nullptr) << pet.Id;
        EXPECT_FALSE(pet.SpriteName.empty()) << pet.Id;
    }

    // Skins name existing materials and part models; every part has a slot.
    for (const PeopleSkinCfg& skin : catalogue->PeopleConfigEntities) {
        // Comparing the name, not just testing for null, also fails when the lookup answers with a
        // different material.
        EXPECT_EQ(catalogue->GetPlayerPeopleMaterial(skin.Name)->name, skin.Name);
        for (const std::string& part : skin.PartModelNames)
            EXPECT_NE(catalogue->GetPeoplePartPfb(part), nullptr) << part;
        // Parts has to stay the same length as PartModelNames, one slot for each named model.
        EXPECT_EQ(skin.Parts.size(), skin.PartModelNames.size()) << skin.Name;
    }
    // Themes name existing materials of their families and a background.
    auto has = [](const std::vector<std::shared_ptr<engine::Material>>& family, const std::string& name) {
        if (name.empty()) return true;  // picks a random one
        for (const auto& m : family)
            if (m->name == name) return true;
        return false;
    };
    for (const auto& [type, group] : themes) {
        for (const LevelBGCfg& theme : group) {
            std::vector<std::string> names;
            // WallM holds wall, floor and door names in that order, separated by commas. "a,,c"
            // gives "a", "" and "c", while "a" alone is padded to "a", "" and "", so the three
            // indexes below are valid for short and empty text too.
            std::stringstream ss(theme.WallM);
            for (std::string n; std::getline(ss, n, ',');) names.push_back(n);
            while (names.size() < 3) names.push_back("");
            EXPECT_TRUE(has(catalogue->wallMaterials, names[0])) << theme.WallM;
            EXPECT_TRUE(has(catalogue->floorMaterials, names[1])) << theme.WallM;
            EXPECT_TRUE(has(catalogue->doorMaterials, names[2])) << theme.WallM;
            // LevelM is a single name and does not go through has(), so an empty one gets no free
            // pass here.
            EXPECT_NE(catalogue->GetLevelBGMaterial(theme.LevelM), nullptr) << theme.LevelM;
        }
    }
    // Foundations named by levels, and the award level's.
    std::set<std::string> foundations{"Sexangle001"};
    for (const LevelCfg& level : levels) foundations.insert(level.Foundation);
    for (const std::string& f : foundations) EXPECT_NE(catalogue->CreateLevelFoundation(f), nullptr) << f;

    // Effects with a template, and the pooled footprint.
    for (int t = 0; t <= static_cast<int>(EffectType::FootPrint); ++t) {
        const auto type = static_cast<EffectType>(t);
        // For these two CreateEffect has to return null, and do so without logging an error, or
        // the last check of the test fails. FootPrint is obtained through GetEffect instead.
        const bool expected = type != EffectType::GoldStar && type != EffectType::FootPrint;
        EXPECT_EQ(catalogue->CreateEffect(type, {0, 0, 0}, -1) != nullptr, expected) << t;
    }
    EXPECT_NE(catalogue->GetEffect(EffectType::FootPrint, {0, 0, 0}, -1), nullptr);
    EXPECT_TRUE(catalogue->throughHaloPfb);
    EXPECT_NE(catalogue->peopleHideMaterial, nullptr);

    // Sounds.
    for (const auto& clip : {audio->keyClip, audio->goldClip, audio->cageClip, audio->WalkClip, audio->SwimClip})
        EXPECT_NE(clip, nullptr);
    for (const char* name : {"key", "gold", "cage", "walk", "swim", "button", "countdown", "teleport", "wet_footstep",
                             "splash", "win", "lose"})
        EXPECT_NE(engine::Resources::Load<engine::AudioClip>(std::string("Tamblewick/Audio/") + name), nullptr) << name;

    // Running two frames first lets errors raised while the created objects update count as well,
    // not only those from loading.
    StepFrames(2);
    EXPECT_FALSE(log().HasError()) << ErrorsText();
}

}  // namespace
}  // namespace Tamblewick::test
