/*
 * Loads the real "Game" scene and drives its screens by invoking the click events of named
 * buttons, then reads the results back from panels, cards and the saved player data. SetUp must
 * create the ad facade before the scene, since the pet bought with a video depends on it. The
 * tests find objects by path under the UI manager's transform, so renaming an object in the scene
 * breaks them just as a lost reference would. Purchases, keys and gold pass through the shared
 * DataManager, and each step in a test builds on the state left by the step before.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/content/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/characters/PetController.h"
#include "game/core/CoreFixture.h"
#include "game/flow/GameManager.h"
#include "game/flow/UIManager.h"
#include "game/screens/BoxAwardItem.h"
#include "game/screens/BoxAwardPanel.h"
#include "game/screens/PetBuyItem.h"
#include "game/screens/PetListPanel.h"
#include "game/screens/ResultPanel.h"
#include "game/screens/RoleBuyItem.h"
#include "game/screens/RoleListPanel.h"
#include "game/screens/SettingPanel.h"
#include "game/screens/SkinAwardPanel.h"
#include "game/screens/TipsPanel.h"
#include "game/screens/TopKeyPanel.h"
#include "game/screens/TurnAwardItem.h"
#include "game/screens/TurntabelPanel.h"
#include "game/services/AdManager.h"

namespace Tamblewick::test {
namespace {

// The game scene as shipped: its screens are wired and work through their own buttons.
class ShippedScreensTest : public CoreFixture {
protected:
    // Both pointers are taken from the singletons after the scene has loaded; they are null until
    // SetUp has finished.
    UIManager* ui = nullptr;
    DataManager* dm = nullptr;

    void SetUp() override {
        CoreFixture::SetUp();
        // The ad facade comes with the loading scene and outlives it.
        engine::GameObject::Create("Ads")->AddComponent<AdManager>();
        // A fatal assertion here ends SetUp at once, so the singletons are not looked up in a
        // scene that failed to load.
        ASSERT_TRUE(engine::SceneManager::Get().LoadScene("Game"));
        // Start-up code in the scene gets two frames before the singletons are read and the log is
        // checked for errors.
        StepFrames(2);
        ui = UIManager::Instance();
        dm = DataManager::Instance();
        ASSERT_NE(ui, nullptr);
        // The text after the check is evaluated only when the check fails, so front() is not
        // called on an empty error list.
        ASSERT_FALSE(log().HasError()) << log().Errors().front();
    }
    // Looks a panel up by its path below the UI root, which may be nested, as in
    // "ResultPanel/TurntabelPanel". A path that matches nothing gives null, so a test should
    // assert the result before using it.
    template <class T>
    T* Panel(const char* name) {
        engine::Transform* t = ui->transform()->Find(name);
        return t ? t->GetComponent<T>() : nullptr;
    }
    // Invokes the click event directly instead of simulating a pointer, so neither the button's
    // position nor anything drawn over it matters. A missing path is a fatal failure, but it
    // returns only from this helper and the calling test carries on.
    static void Press(engine::Transform* root, const char* path) {
        engine::Transform* t = root->Find(path);
        ASSERT_NE(t, nullptr) << path;
        t->GetComponent<engine::Button>()->onClick.Invoke();
    }
};

TEST_F(ShippedScreensTest, TheCatalogueNamesEveryScreenTemplateAndPicture) {
    PrefabsManager* pm = PrefabsManager::Instance();
    EXPECT_NE(pm->caughtItemUIPfb.get(), nullptr);
    EXPECT_NE(pm->boxItemUIPfb.get(), nullptr);
    EXPECT_NE(pm->roleItemUIPfb.get(), nullptr);
    EXPECT_NE(pm->peopleAtlas, nullptr);
    // Skins get their picture through a lookup by Id, while pets hold the sprite in their own
    // record, so the two loops check different wiring. The streamed name tells which entry failed.
    for (const PeopleSkinCfg& skin : pm->PeopleConfigEntities)
        EXPECT_NE(pm->GetSkinSpriteBySkinId(skin.Id), nullptr) << skin.Name;
    for (const PetCfg& pet : dm->PetCfgData->PetCfgs) EXPECT_NE(pet.Sprite, nullptr) << pet.SpriteName;
}

TEST_F(ShippedScreensTest, TheGoldAndKeysStayInSightOverThePopUps) {
    // Position among the siblings stands for drawing order: a later sibling is drawn over an
    // earlier one. Comparing two indices makes sense only when both objects have the same parent.
    auto indexOf = [](engine::Transform* t) {
        const auto& siblings = t->parent()->children();
        return std::find(siblings.begin(), siblings.end(), t) - siblings.begin();
    };
    auto screenRect = [](engine::Transform* t) { return static_cast<engine::RectTransform*>(t)->screenRect(); };
    // The comparisons are strict, so rectangles that merely share an edge do not overlap. With a
    // spanning x 0 to 10 and b starting at x 10, the test 10 < 10 fails and the result is false.
    auto overlap = [](const engine::Rect& a, const engine::Rect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    };
    engine::Transform* gold = ui->transform()->Find("TopBar/Gold");
    engine::Transform* keys = ui->transform()->Find("TopKeyPanel");
    ASSERT_TRUE(gold && keys);
    for (const char* name :
         {"RoleListPanel", "PetListPanel", "BoxAwardPanel", "SettingPanel", "SkinAwardPanel", "TipsPanel"}) {
        SCOPED_TRACE(name);
        engine::Transform* panel = ui->transform()->Find(name);
        ASSERT_NE(panel, nullptr);
        panel->gameObject()->SetActive(true);
        // The panel gets one frame after being switched on before its rectangles are measured.
        StepFrames(1);
        // Drawn above the panel's dim, and clear of its body.
        EXPECT_GT(indexOf(gold->parent()), indexOf(panel));
        EXPECT_GT(indexOf(keys), indexOf(panel));
        engine::Transform* body = panel->Find("Body");
        ASSERT_NE(body, nullptr);
        EXPECT_FALSE(overlap(screenRect(body), screenRect(gold)));
        EXPECT_FALSE(overlap(screenRect(body), screenRect(keys)));
        // Each panel is closed again, so the next one is measured without the earlier ones open.
        panel->gameObject()->SetActive(false);
    }
}

TEST_F(ShippedScreensTest, TheShopsOpenFromTheirButtonsAndSell) {
    Press(ui->transform(), "MainPanel/MetaButtons/SkinsBtn");
    StepFrames(2);
    auto* skins = Panel<RoleListPanel>("RoleListPanel");
    ASSERT_NE(skins, nullptr);
    ASSERT_TRUE(skins->gameObject()->activeSelf());
    std::vector<RoleBuyItem*> cards;
    // Objects that are no longer alive may still hang in the group, so they are left out before
    // the cards are counted against the catalogue.
    for (engine::Transform* c : skins->itemGroup->children())
        if (c->gameObject()->alive()) cards.push_back(c->GetComponent<RoleBuyItem>());
    ASSERT_EQ(cards.size(), PrefabsManager::Instance()->PeopleConfigEntities.size());
    EXPECT_NE(cards[3]->roleImg->sprite, nullptr);
    EXPECT_EQ(cards[3]->priceLab->text, std::to_string(cards[3]->Config().Price));

    // Adding exactly the price of card 3 lets that purchase succeed and leaves too little for card
    // 4, whose press then has to bring up the shortage message.
    dm->UpdateGoldNum(cards[3]->Config().Price);
    cards[3]->buyBtn->onClick.Invoke();
    EXPECT_TRUE(cards[3]->isBought);
    // Buying and selecting are two separate presses; the worn skin changes only with the second.
    cards[3]->selectBtn->onClick.Invoke();
    EXPECT_EQ(dm->PlayerData.SkinId, cards[3]->Config().Id);
    cards[4]->buyBtn->onClick.Invoke();
    auto* tips = Panel<TipsPanel>("TipsPanel");
    EXPECT_TRUE(tips->gameObject()->activeSelf());
    EXPECT_EQ(tips->MsgText->text, "金币数量不足 :)");
    Press(tips->transform(), "Body/CloseBtn");
    EXPECT_FALSE(tips->gameObject()->activeSelf());
    Press(skins->transform(), "Body/CloseBtn");
    // The shop fades out before it is switched off, so it needs time to pass. The tips panel above
    // is checked with no frame in between because it hides immediately.
    StepSeconds(0.5f);
    EXPECT_FALSE(skins->gameObject()->activeSelf());

    Press(ui->transform(), "MainPanel/MetaButtons/PetsBtn");
    StepFrames(2);
    auto* pets = Panel<PetListPanel>("PetListPanel");
    std::vector<PetBuyItem*> petCards;
    for (engine::Transform* c : pets->ItemsGroup->children())
        if (c->gameObject()->alive()) petCards.push_back(c->GetComponent<PetBuyItem>());
    ASSERT_EQ(petCards.size(), dm->PetCfgData->PetCfgs.size());
    for (PetBuyItem* card : petCards) {
        EXPECT_NE(card->RoleImg->sprite, nullptr) << card->Config().SpriteName;
        // A price of -1 marks a pet that is paid for by watching a video. Such pets can be bought
        // here without adding gold, because the ad facade grants its reward during the press. Pets
        // with a gold price are skipped.
        if (card->Config().Price != -1) continue;
        card->BuyBtn->onClick.Invoke();
        card->SelectBtn->onClick.Invoke();
        EXPECT_EQ(dm->PlayerData.PetId, card->Config().Id);
    }
    // The chosen pet gets two frames to appear in the running game before its controller is asked
    // for an animator.
    StepFrames(2);
    PetController* pet = GameManager::Instance()->PetController.get();
    ASSERT_NE(pet, nullptr);
    EXPECT_NE(pet->CurAnimator(), nullptr) << "the chosen pet is shown at once";
}

TEST_F(ShippedScreensTest, TheChestTheWheelAndTheSettingsWork) {
    // Holding exactly the required number of keys is enough for the check on the next line to open
    // the chest.
    dm->PlayerData.Key = dm->KeyRewardCons;
    ui->CheckIsShowKeyBox();
    StepFrames(2);
    auto* chest = Panel<BoxAwardPanel>("BoxAwardPanel");
    ASSERT_TRUE(chest->gameObject()->activeSelf());
    ASSERT_EQ(chest->Boxes().size(), 9u);
    // Boxes are opened until the keys run out. The key count is read again before each press, so
    // the boxes left over stay closed, and the close buttons are expected once it reaches zero.
    for (const auto& box : chest->Boxes())
        if (box->awardIndex >= 0 && dm->PlayerData.Key > 0) box->btn->onClick.Invoke();
    EXPECT_EQ(dm->PlayerData.Key, 0);
    ASSERT_TRUE(chest->CloseBtnsObj->activeSelf());
    Press(chest->transform(), "Body/CloseBtns/Close");
    EXPECT_FALSE(chest->gameObject()->activeSelf());

    auto* wheel = Panel<TurntabelPanel>("ResultPanel/TurntabelPanel");
    ASSERT_NE(wheel, nullptr);
    ui->resultPanel->Show();  // the wheel sits on the end screen
    // Gold is read after the end screen has been shown, so the later comparison measures what the
    // wheel pays and nothing that happened earlier.
    const int gold = dm->PlayerData.Gold;
    wheel->ShowAndGetTurnAward(50);
    // The turn takes time and the reward comes at its end; 3.3 s is long enough for both.
    StepSeconds(3.3f);
    EXPECT_EQ(wheel->TurnImgTrans->childCount(), static_cast<int>(dm->TurnAwardCfgs.size()));
    // The winning slot is not fixed with the real weights, so two outcomes are accepted: more
    // gold, or an open skin offer.
    EXPECT_TRUE(dm->PlayerData.Gold > gold || Panel<SkinAwardPanel>("SkinAwardPanel")->gameObject()->activeSelf());
    Press(wheel->transform(), "CloseBtn");
    EXPECT_FALSE(wheel->gameObject()->activeSelf());

    Press(ui->transform(), "MainPanel/MetaButtons/SettingsBtn");
    auto* settings = Panel<SettingPanel>("SettingPanel");
    StepFrames(1);
    settings->Slider->SetValue(0);
    // The slider range 0 to 1 maps to a joystick scale of 0.5 to 1, so the lowest setting still
    // leaves it at half size.
    EXPECT_FLOAT_EQ(ui->JoystickTrans->localScale().x, 0.5f);
    const float volume = dm->PlayerData.Volume;
    Press(settings->transform(), "Body/Sound");
    EXPECT_NE(dm->PlayerData.Volume, volume);
    // The log is checked again because SetUp covered only loading; this catches errors raised by
    // the presses in between.
    EXPECT_FALSE(log().HasError()) << log().Errors().front();
}

}  // namespace
}  // namespace Tamblewick::test
