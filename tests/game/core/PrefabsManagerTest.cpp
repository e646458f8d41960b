/*
 * Checks how effect objects are created, placed, reused and destroyed, and how materials and level
 * parts are looked up. Each test starts with a catalogue that holds only the victory and cage
 * templates. CreateEffect makes a copy of a template, while GameObjectPool hands released
 * footprints out again, and GetEffect attaches a footprint to its wearer. Callers must expect null
 * for a type that the route they use does not serve.
 */
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "game/core/CoreFixture.h"

namespace Tamblewick::test {
namespace {

class PrefabsManagerTest : public CoreFixture {
protected:
    // Belongs to the "Catalogue" object made in SetUp; the test only borrows it.
    PrefabsManager* catalogue = nullptr;
    void SetUp() override {
        CoreFixture::SetUp();
        catalogue = engine::GameObject::Create("Catalogue")->AddComponent<PrefabsManager>();
        catalogue->victoryEfPfb = LoadTemplateFromString(R"({"name": "Victory"})");
        catalogue->cagePfb = LoadTemplateFromString(R"({"name": "CageTemplate"})");
    }
    // Rounds to thousandths so that float error from the parent's transform does not break the
    // exact comparison: 1.0000001 becomes 1. Expected values must have no more than three
    // decimals.
    static engine::Vector3 Near(const engine::Vector3& v) {
        auto r = [](float f) { return std::round(f * 1000.0f) / 1000.0f; };
        return {r(v.x), r(v.y), r(v.z)};
    }
};

// A missing template is not an error for effects: the result is null and the log stays empty.
TEST_F(PrefabsManagerTest, TypesWithoutATemplateCreateNothing) {
    for (EffectType t : {EffectType::GoldStar, EffectType::FootPrint, EffectType::Acc})
        EXPECT_EQ(catalogue->CreateEffect(t, {1, 0, 1}, -1), nullptr) << static_cast<int>(t);
    EXPECT_FALSE(log().HasError());
}

TEST_F(PrefabsManagerTest, EffectsStayUnlessTimedAndKeepTheirWorldPositionUnderAParent) {
    auto* parent = engine::GameObject::Create("Level");
    // Moved away from the origin so that world and local position differ. World (1, 2, 3) is local
    // (-9, 2, 3) here; taking the argument as local would put the copy at (11, 2, 3).
    parent->transform()->SetPosition({10, 0, 0});
    engine::Ref<engine::GameObject> kept =
        catalogue->CreateEffect(EffectType::Victory, {1, 2, 3}, -1, parent->transform());
    engine::Ref<engine::GameObject> timed = catalogue->CreateEffect(EffectType::Victory, {0, 0, 0}, 3);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->name, "Victory(Clone)");
    EXPECT_EQ(kept->transform()->parent(), parent->transform());
    EXPECT_EQ(Near(kept->transform()->position()), engine::Vector3(1, 2, 3));
    // The lifetime of `timed` is 3 seconds: it is still there after 2.9 and gone after 3.1.
    StepSeconds(2.9f);
    EXPECT_TRUE(timed);
    StepSeconds(0.2f);
    EXPECT_FALSE(timed);
    StepSeconds(10);
    EXPECT_TRUE(kept) << "destroy time -1 leaves it in place";
    engine::DestroyImmediate(parent);
    EXPECT_FALSE(kept) << "it goes with its parent";
}

TEST_F(PrefabsManagerTest, ACageCopyIsNamedCage) {
    engine::GameObject* cage = catalogue->CreateEffect(EffectType::Cage, {0, 0, 0}, -1);
    ASSERT_NE(cage, nullptr);
    // Neither the template's name nor the usual suffix remains; a plain copy would be called
    // "CageTemplate(Clone)".
    EXPECT_EQ(cage->name, "Cage");
}

// Unlike an effect without a template, an unknown foundation logs one error that holds the
// requested name, besides returning null.
TEST_F(PrefabsManagerTest, AMissingFoundationIsReportedByName) {
    EXPECT_EQ(catalogue->CreateLevelFoundation("Octagon009"), nullptr);
    ASSERT_EQ(log().Errors().size(), 1u);
    EXPECT_EQ(log().Errors()[0], "场景底座：Octagon009 不存在");
    engine::GameObject* base = catalogue->CreateLevelFoundation("Sexangle001");
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->name, "Sexangle001(Clone)");
}

TEST_F(PrefabsManagerTest, MaterialsComeFromTheirFamilies) {
    // Fills the lists counted below. The effect tests above work without it.
    catalogue->Init();
    // The counts are exact, so adding or removing a material or part means changing them here.
    EXPECT_EQ(catalogue->peopleMaterials.size(), 15u);
    EXPECT_EQ(catalogue->wallMaterials.size(), 5u);
    EXPECT_EQ(catalogue->floorMaterials.size(), 5u);
    EXPECT_EQ(catalogue->doorMaterials.size(), 4u);
    EXPECT_EQ(catalogue->peopleParts.size(), 18u);
    EXPECT_NE(catalogue->GetPeoplePartPfb("Hat_Crown"), nullptr);
    EXPECT_EQ(catalogue->GetPeoplePartPfb("Hat_Unknown"), nullptr);

    EXPECT_EQ(catalogue->GetPlayerPeopleMaterial("skin_red")->name, "skin_red");
    auto fallback = catalogue->GetPlayerPeopleMaterial("skin_unknown");
    ASSERT_NE(fallback, nullptr);
    // With position 0, rfind can match only at the start, so a result of 0 means the name begins
    // with the prefix. An unknown skin thus yields another skin, not null.
    EXPECT_EQ(fallback->name.rfind("skin_", 0), 0u);
    EXPECT_EQ(catalogue->GetRandomMaterial(MaterialType::Door)->name.rfind("door_", 0), 0u);
    EXPECT_EQ(catalogue->GetLevelBGMaterial("bg_lava")->name, "bg_lava");
    // Has to come before the Boss request, which logs an error on purpose.
    EXPECT_FALSE(log().HasError());

    EXPECT_EQ(catalogue->GetRandomMaterial(MaterialType::Boss), nullptr);
    EXPECT_TRUE(log().ContainsError("materialType"));
}

TEST_F(PrefabsManagerTest, FootprintsComeBackFromThePoolInReleaseOrder) {
    engine::GameObject* a = GameObjectPool::Get(EffectType::FootPrint);
    engine::GameObject* b = GameObjectPool::Get(EffectType::FootPrint);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b) << "nothing waiting: a new copy each time";
    EXPECT_EQ(a->name, "FootPrint(Clone)");

    auto* character = engine::GameObject::Create("Character");
    // Worn at the time of release, so the release has to detach it. Left attached, a waiting
    // footprint would be destroyed along with its character.
    a->transform()->SetParent(character->transform());
    GameObjectPool::Release(b);
    GameObjectPool::Release(a);
    EXPECT_EQ(a->transform()->parent(), nullptr) << "detached from the character";
    EXPECT_FALSE(a->activeSelf());
    // Waiting objects are filed under their full name, suffix included, so renaming a footprint
    // would file it elsewhere.
    ASSERT_EQ(GameObjectPool::pool.get()["FootPrint(Clone)"].size(), 2u);

    // First in, first out: `b` was released before `a`, although `a` was created first.
    EXPECT_EQ(GameObjectPool::Get(EffectType::FootPrint), b);
    EXPECT_EQ(GameObjectPool::Get(EffectType::FootPrint), a);
    EXPECT_TRUE(a->activeSelf() && b->activeSelf());
    // The catalogue has a victory template, but the pool has no name for that type and so returns
    // null.
    EXPECT_EQ(GameObjectPool::Get(EffectType::Victory), nullptr);
    EXPECT_EQ(GameObjectPool::GetEffectNameByType(EffectType::Victory), "");
}

TEST_F(PrefabsManagerTest, AFootprintDestroyedWhileWaitingIsNotHandedOut) {
    engine::GameObject* a = GameObjectPool::Get(EffectType::FootPrint);
    GameObjectPool::Release(a);
    engine::DestroyImmediate(a);  // e.g. its scene was unloaded
    engine::GameObject* next = GameObjectPool::Get(EffectType::FootPrint);
    ASSERT_NE(next, nullptr);
    // Asks the object itself, as a new copy might sit at the address of the destroyed one and
    // comparing with `a` would prove nothing.
    EXPECT_TRUE(next->alive());
}

TEST_F(PrefabsManagerTest, GetEffectPutsAFootprintOnItsWearer) {
    auto* character = engine::GameObject::Create("Character");
    character->transform()->SetPosition({5, 0, 5});
    // The wearer is turned so that local and world rotation differ. An identity local rotation
    // then means the footprint faces the way the character does.
    character->transform()->SetEulerAngles({0, 90, 0});
    engine::GameObject* print = catalogue->GetEffect(EffectType::FootPrint, {5, 0.1f, 5}, -1, character->transform());
    ASSERT_NE(print, nullptr);
    EXPECT_EQ(print->transform()->parent(), character->transform());
    EXPECT_EQ(Near(print->transform()->position()), engine::Vector3(5, 0.1f, 5));
    EXPECT_EQ(print->transform()->localRotation(), engine::Quaternion::identity());
    EXPECT_EQ(catalogue->GetEffect(EffectType::Victory, {0, 0, 0}, -1), nullptr);
}

}  // namespace
}  // namespace Tamblewick::test
