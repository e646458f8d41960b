// The shipped content the characters, items, footprints and camera rely on: catalogue references, the
// templates' named children and components, the scene's joystick and camera presets.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>

#include "engine/audio/AudioSource.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/characters/FootPrint.h"
#include "game/characters/RoleController.h"
#include "game/core/CoreFixture.h"
#include "game/flow/UIManager.h"
#include "game/match/CameraManager.h"
#include "game/match/ItemObj.h"

namespace Tamblewick::test {
namespace {

// Loads shipped templates by their resource key and puts live copies in the scene, so that the
// tests read names, references and components from real content. A wrong or missing entry then
// fails here by name and not later in the middle of a match.
class CharacterContentTest : public CoreFixture {
protected:
    // Gives null for a key that does not load, so callers assert on the result before using it.
    engine::GameObject* Load(const std::string& key) {
        engine::GameObject* proto = engine::Resources::LoadPrefab(key);
        return proto ? engine::Instantiate(proto) : nullptr;
    }
};

TEST_F(CharacterContentTest, CatalogueReferencesUsedInPlayAreSet) {
    engine::GameObject* go = Load("Tamblewick/Prefabs/Managers/PrefabsManager");
    ASSERT_NE(go, nullptr);
    PrefabsManager* pm = go->GetComponent<PrefabsManager>();
    // Raw pointers are paired with their field names so that one loop can report every unset
    // reference by name.
    const std::pair<const char*, engine::GameObject*> templates[] = {
        {"cagePfb", pm->cagePfb.get()},
        {"throughHaloPfb", pm->throughHaloPfb.get()},
        {"accTrailingEfPfb", pm->accTrailingEfPfb.get()},
        {"goldStar2EfPfb", pm->goldStar2EfPfb.get()},
        {"goldBrickEfPfb", pm->goldBrickEfPfb.get()},
        {"accEfPfb", pm->accEfPfb.get()},
        {"accStarPfb", pm->accStarPfb.get()},
        {"throughEfPfb", pm->throughEfPfb.get()},
        {"throughStarPfb", pm->throughStarPfb.get()},
        {"inStarPfb", pm->inStarPfb.get()},
        {"nameTextUIPfb", pm->nameTextUIPfb.get()},
        {"peoplePointPfb", pm->peoplePointPfb.get()},
    };
    // An expectation and not an assert: one run lists all the missing templates.
    for (const auto& [name, t] : templates) EXPECT_NE(t, nullptr) << name;
    EXPECT_NE(pm->peopleHideMaterial, nullptr);
    // These two are dereferenced next, so the test has to stop here if either is unset.
    ASSERT_TRUE(pm->nameTextUIPfb && pm->peoplePointPfb);
    EXPECT_NE(pm->nameTextUIPfb->GetComponent<engine::Text>(), nullptr);
    EXPECT_NE(pm->peoplePointPfb->GetComponent<engine::Image>(), nullptr);

    // One atlas picture per skin name of the skin table.
    ASSERT_NE(pm->peopleAtlas, nullptr);
    // Read straight from the asset directory and not through the resource cache. If the file
    // cannot be opened, parse throws and the test fails.
    std::ifstream in(std::string(TAMBLEWICK_ASSET_DIR) + "/Tamblewick/Config/people.json");
    const nlohmann::json skins = nlohmann::json::parse(in);
    // The Name of a skin doubles as its sprite name in the atlas, so renaming one without the
    // other fails here.
    for (const auto& s : skins)
        EXPECT_NE(pm->peopleAtlas->GetSprite(s["Name"].get<std::string>()), nullptr) << s["Name"];

    // The cage effect is an item that names its prisoner.
    ASSERT_TRUE(pm->cagePfb);
    // Looked up on the template itself; no cage is instantiated for this.
    ItemObj* cage = pm->cagePfb->GetComponent<ItemObj>();
    ASSERT_NE(cage, nullptr);
    EXPECT_EQ(cage->ItemType, ItemType::Cage);
    EXPECT_TRUE(pm->cagePfb->GetComponent<engine::Collider>()->isTrigger);
    // Also catches errors logged while loading that no check above looks at. The message is only
    // built when the check fails, so front() is not called on an empty list.
    EXPECT_FALSE(log().HasError()) << log().Errors().front();
}

TEST_F(CharacterContentTest, CharacterFootprintAndItemTemplatesCarryWhatTheCodeFinds) {
    engine::GameObject* role = Load("Tamblewick/Prefabs/Role/Role");
    ASSERT_NE(role, nullptr);
    EXPECT_NE(role->GetComponent<engine::Animator>()->controller, nullptr);
    EXPECT_NE(role->GetComponent<engine::AudioSource>()->clip, nullptr);
    // Children are found by name, so renaming one in the template breaks the lookup although the
    // template still loads.
    EXPECT_NE(role->transform()->Find("Body"), nullptr);
    // Both the child and its particle system are needed. The assert on the child comes first
    // because the next line goes through it.
    for (const char* child : {"Dust", "WaterDust", "Smoke"}) {
        engine::Transform* t = role->transform()->Find(child);
        ASSERT_NE(t, nullptr) << child;
        EXPECT_NE(t->gameObject()->GetComponent<engine::ParticleSystem>(), nullptr) << child;
    }

    engine::GameObject* print = Load("Tamblewick/Prefabs/Effect/FootPrint");
    ASSERT_NE(print, nullptr);
    FootPrint* f = print->GetComponent<FootPrint>();
    ASSERT_NE(f, nullptr);
    EXPECT_NE(f->FootWater.get(), nullptr);
    EXPECT_NE(print->GetComponent<engine::AudioSource>()->clip, nullptr);
    // The emitter's duration has to be positive in the shipped template.
    EXPECT_GT(print->GetComponent<engine::ParticleSystem>()->duration, 0);

    // Template file name on the left, the type its ItemObj must carry on the right. A template
    // copied from another item with its old type left in would load without trouble and fail only
    // on this comparison.
    const std::pair<const char*, ItemType> items[] = {
        {"Gold", ItemType::Gold},
        {"GoldBrick", ItemType::GoldBrick},
        {"Teleport", ItemType::Teleport},
        {"WaterSpot", ItemType::WaterSpot},
        {"Key", ItemType::Key},
        {"Accelerate", ItemType::Accelerate},
        {"Through", ItemType::Through},
        {"Invisible", ItemType::Invisible},
        {"WaterPool", ItemType::WaterPool},
    };
    for (const auto& [name, type] : items) {
        engine::GameObject* item = Load(std::string("Tamblewick/Prefabs/Item/") + name);
        // The asserts stop at the first template that is missing or has no ItemObj, since the
        // lines after them dereference both.
        ASSERT_NE(item, nullptr) << name;
        ASSERT_NE(item->GetComponent<ItemObj>(), nullptr) << name;
        EXPECT_EQ(item->GetComponent<ItemObj>()->ItemType, type) << name;
        // Items are triggers, so characters overlap them and are not blocked.
        EXPECT_TRUE(item->GetComponent<engine::Collider>()->isTrigger) << name;
    }
    EXPECT_FALSE(log().HasError()) << log().Errors().front();
}

TEST_F(CharacterContentTest, GameSceneHasTheStickAndPresetsThatLookAlongMinusX) {
    ASSERT_TRUE(engine::SceneManager::Get().LoadScene("Game"));
    UIManager* ui = UIManager::Instance();
    ASSERT_NE(ui, nullptr);
    EXPECT_NE(ui->variableJoystick.get(), nullptr);
    // A finger on the stick's ring drags it.
    engine::Screen::SetSize(720, 1280);
    // One frame lets the layout take up the new screen size before the ring's rectangle is read.
    StepFrames(1);
    // Gives null if the background is not a RectTransform, which the assert below reports.
    auto* ring = dynamic_cast<engine::RectTransform*>(ui->variableJoystick->background.get());
    ASSERT_NE(ring, nullptr);
    const engine::Rect r = ring->screenRect();
    // Press and drag take a frame each, so the stick sees the press at the centre before the
    // finger moves.
    engine::Input::SimulatePointer(4, r.center(), true);
    StepFrames(1);
    // A quarter of the width is half the ring's radius, so the axis reads 0.5. With a ring 300
    // wide, the drag is 75 out of 150.
    engine::Input::SimulatePointer(4, r.center() + engine::Vector2(r.width * 0.25f, 0), true);
    StepFrames(1);
    EXPECT_NEAR(ui->variableJoystick->Horizontal(), 0.5f, 0.02f);
    EXPECT_NEAR(ui->variableJoystick->Vertical(), 0, 0.02f);
    // The finger is lifted before the mouse takes over, so the second reading comes from the mouse
    // alone.
    engine::Input::SimulatePointer(4, r.center(), false);
    StepFrames(1);
    // The mouse steers it too (play on a desktop).
    engine::Input::SimulateMouseMove(r.center());
    engine::Input::SimulateMouseButton(0, true);
    StepFrames(1);
    // The same quarter of the width, this time upwards, so the vertical axis is the one that reads
    // 0.5.
    engine::Input::SimulateMouseMove(r.center() + engine::Vector2(0, r.width * 0.25f));
    StepFrames(1);
    EXPECT_NEAR(ui->variableJoystick->Vertical(), 0.5f, 0.02f);
    engine::Input::SimulateMouseButton(0, false);
    StepFrames(1);
    AudioManager* am = AudioManager::Instance();
    EXPECT_NE(am->WalkClip, nullptr);
    EXPECT_NE(am->SwimClip, nullptr);
    CameraManager* cam = CameraManager::Instance();
    ASSERT_NE(cam, nullptr);
    // The stick's right is +z and its up is -x, so every preset faces -x for them to read as screen right and up.
    for (const CameraViewInfo* v :
         {&cam->levelViewInfo, &cam->playerViewInfo, &cam->observeViewInfo, &cam->openSeekerViewInfo}) {
        // The preset's angles are turned into directions, so different angles that give the same
        // view pass equally.
        engine::Vector3 f = engine::Quaternion::Euler(v->rotate) * engine::Vector3::forward();
        engine::Vector3 r = engine::Quaternion::Euler(v->rotate) * engine::Vector3::right();
        // A view along -x pitched down by some angle has x equal to minus its cosine, so this
        // bound allows a pitch of up to about 72 degrees.
        EXPECT_LT(f.x, -0.3f);
        EXPECT_NEAR(f.z, 0, 1e-3f);
        // Right along +z also rules out a rolled camera, which the forward direction alone would
        // not show.
        EXPECT_NEAR(r.z, 1, 1e-3f);
        EXPECT_GT(v->position.x, 0) << "behind the target";
    }
    EXPECT_FALSE(log().HasError()) << log().Errors().front();
}

}  // namespace
}  // namespace Tamblewick::test
