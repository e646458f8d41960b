/*
 * Checks how a SkinController dresses a character: the parts of a skin record become objects under
 * the body's points, and the body material follows the record's name. The first fixture fills the
 * catalogue with its own four records, initialises the PrefabsManager and only then instantiates
 * the role prefab; its tests call UpdateSkin with the ids of those records. The last test uses the
 * play scene of CharacterFixture instead and changes the skin through the data manager, so the
 * choice has to reach the player's controller without a direct call.
 */
#include <gtest/gtest.h>

#include "engine/content/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/characters/CharacterFixture.h"
#include "game/characters/SkinController.h"
#include "game/core/CoreFixture.h"
#include "game/core/EventUtil.h"
#include "game/core/PrefabsManager.h"

namespace Tamblewick::test {
namespace {

class SkinControllerTest : public CoreFixture {
protected:
    PrefabsManager* pm = nullptr;
    SkinController* skin = nullptr;

    // Names and slots are separate lists paired by index, and a test may give them different
    // lengths on purpose.
    static PeopleSkinCfg Skin(int id, const std::string& name, std::vector<std::string> parts, std::vector<int> slots) {
        PeopleSkinCfg c;
        c.Id = id;
        c.Name = name;
        c.PartModelNames = std::move(parts);
        c.Parts = std::move(slots);
        return c;
    }

    void SetUp() override {
        CoreFixture::SetUp();
        MakeManagers({Skin(0, "skin_blue", {}, {}), Skin(1, "skin_red", {"Hat_Cap", "Scarf_Red", "Backpack"}, {0, 1}),
                      Skin(2, "", {"Bow", "Nope", "Backpack", "Hat_Cap"}, {0, 0, 7}),
                      Skin(3, "skin_green", {"Hat_Cap"}, {0})});
        pm = PrefabsManager::Instance();
        pm->Init();
        engine::GameObject* role = engine::Instantiate(engine::Resources::LoadPrefab("Tamblewick/Prefabs/Role/Role"));
        skin = role->GetComponent<SkinController>();
        ASSERT_NE(skin, nullptr);
        StepFrames(1);
    }

    engine::Transform* Point(const char* path) const { return skin->transform()->Find(path); }
    // Counts only living children, so a part that is destroyed but still listed under the point is
    // left out.
    std::vector<std::string> PartNames(const char* path) const {
        std::vector<std::string> names;
        for (engine::Transform* c : Point(path)->children())
            if (c->gameObject()->alive()) names.push_back(c->gameObject()->name);
        return names;
    }
};

TEST_F(SkinControllerTest, PartsGoToTheirPointsAndStopAtTheShorterList) {
    // Taken before the change, because afterwards the old material no longer tells which renderers
    // belonged to the body.
    const auto old = skin->gameObject()->GetComponentInChildren<engine::SkinnedMeshRenderer>()->material();
    std::vector<engine::SkinnedMeshRenderer*> dressed;
    for (auto* r : skin->gameObject()->GetComponentsInChildren<engine::SkinnedMeshRenderer>(true))
        if (r->material() == old) dressed.push_back(r);
    // With a single renderer the last loop could not tell a change of the whole body from a change
    // of the first piece.
    ASSERT_GT(dressed.size(), 1u);
    skin->UpdateSkin(1);
    ASSERT_EQ(skin->PartObjects().size(), 2u);  // three names, two slots
    EXPECT_EQ(PartNames("Body/Head/HeadPoint").size(), 1u);
    EXPECT_EQ(PartNames("Body/NeckPoint").size(), 1u);
    // "Backpack" is the third name and has no slot to pair with, so the trunk stays bare.
    EXPECT_TRUE(PartNames("Body/TrunkPoint").empty());
    for (const auto& part : skin->PartObjects())
        EXPECT_EQ(part->transform()->localPosition(), engine::Vector3(0, 0, 0));
    // Every skinned piece that wore the old body material wears the new one.
    for (auto* r : dressed) EXPECT_EQ(r->material(), pm->GetPlayerPeopleMaterial("skin_red"));
}

TEST_F(SkinControllerTest, UnknownPartsSlotsAndEmptyNameAreSkipped) {
    skin->UpdateSkin(0);
    // Skin 0 has a name and no parts, which gives a known material to compare with once the
    // nameless skin 2 is put on.
    const auto before = skin->gameObject()->GetComponentInChildren<engine::SkinnedMeshRenderer>()->material();
    skin->UpdateSkin(2);
    // "Bow" on the head; "Nope" has no model, slot 7 does not exist; the fourth entry has no slot at all.
    ASSERT_EQ(skin->PartObjects().size(), 1u);
    EXPECT_EQ(skin->PartObjects()[0]->transform()->parent(), Point("Body/Head/HeadPoint"));
    EXPECT_EQ(skin->gameObject()->GetComponentInChildren<engine::SkinnedMeshRenderer>()->material(), before);
    EXPECT_FALSE(log().HasError());
}

TEST_F(SkinControllerTest, ANewSkinRemovesTheOldParts) {
    skin->UpdateSkin(3);
    ASSERT_EQ(skin->PartObjects().size(), 1u);
    // Skin 0 brings no parts of its own, so whatever remained would be the hat of skin 3.
    skin->UpdateSkin(0);
    EXPECT_TRUE(skin->PartObjects().empty());
    // The controller's list is empty at once; the point itself is looked at one frame later.
    StepFrames(1);
    EXPECT_TRUE(PartNames("Body/Head/HeadPoint").empty());
}

class SkinInPlayTest : public CharacterFixture {};

TEST_F(SkinInPlayTest, ThePlayerWearsTheSkinSelectedDuringPlay) {
    BuildArena({{"Player", {0, 0, -6}}, {"Seeker", {0, 0, 6}}});
    auto* skin = player->GetComponent<SkinController>();
    ASSERT_NE(skin, nullptr);
    // Skin 4 of the shipped table: a bow on the head and a backpack on the trunk.
    dm->ChangeSkin(4);
    ASSERT_EQ(skin->PartObjects().size(), 2u);
    // PartObjects keeps the order of the record, so the bow is at index 0 and the backpack at
    // index 1.
    EXPECT_EQ(skin->PartObjects()[0]->transform()->parent(), player->transform()->Find("Body/Head/HeadPoint"));
    EXPECT_EQ(skin->PartObjects()[1]->transform()->parent(), player->transform()->Find("Body/TrunkPoint"));
    EXPECT_EQ(player->gameObject()->GetComponentInChildren<engine::SkinnedMeshRenderer>()->material(),
              PrefabsManager::Instance()->GetPlayerPeopleMaterial("skin_pink"));
}

}  // namespace
}  // namespace Tamblewick::test
