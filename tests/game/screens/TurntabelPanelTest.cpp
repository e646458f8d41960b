/*
 * Tests the prize wheel: how a slot is chosen from weights, how the slots are laid out, and how
 * the reward changes the player's gold or opens a skin offer. The choice is tested on its own as a
 * pure function. The panel tests give weight to a single slot, which makes the outcome certain,
 * and then let the turn finish before checking the DataManager and the wheel's own total.
 */
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/screens/CountingNumber.h"
#include "game/screens/ScreensFixture.h"
#include "game/screens/SkinAwardPanel.h"
#include "game/screens/TurnAwardItem.h"
#include "game/screens/TurntabelPanel.h"

namespace Tamblewick::test {
namespace {

// Makes a slot record. As the tests below show, type 0 offers a skin, type 1 multiplies the
// level's gold by the value, and type 2 adds the value as gold.
TurnAwardCfg Slot(int type, int value, int weight) {
    TurnAwardCfg c;
    c.Type = type;
    c.Value = value;
    c.Weight = weight;
    c.FontSize = 40;
    return c;
}

TEST(TurntabelChooseTest, TheRunningWeightPicksTheSlot) {
    // The drawn number starts at 1 and is compared with the running sum, which is 5, 8 and 10
    // here. Draws 1 to 5 pick slot 0, 6 to 8 pick slot 1, and 9 and 10 pick slot 2.
    const std::vector<TurnAwardCfg> w532{Slot(2, 1, 5), Slot(2, 1, 3), Slot(2, 1, 2)};
    const int expect[] = {0, 0, 0, 0, 0, 1, 1, 1, 2, 2};
    for (int r = 1; r <= 10; ++r) EXPECT_EQ(TurntabelPanel::ChooseSlot(w532, r), expect[r - 1]) << r;
    // A slot without weight must never win, even in first place: its running sum is 0, and the
    // smallest draw, 1, already lies beyond it.
    const std::vector<TurnAwardCfg> zeroFirst{Slot(2, 1, 0), Slot(2, 1, 4)};
    for (int r = 1; r <= 4; ++r) EXPECT_EQ(TurntabelPanel::ChooseSlot(zeroFirst, r), 1) << r;
    EXPECT_EQ(TurntabelPanel::ChooseSlot({Slot(2, 1, 0), Slot(2, 1, 0)}, 1), 0) << "no weight at all";
}

class TurntabelPanelTest : public ScreensFixture {
protected:
    TurntabelPanel* wheel = nullptr;
    engine::GameObject* adBtn = nullptr;
    engine::GameObject* top = nullptr;
    SkinAwardPanel* offer = nullptr;

    // Sets up the slot table before the wheel exists, then gives the UI manager the top bar and
    // the skin offer that the wheel uses. The offer and the wheel both start hidden, so a test can
    // tell when either one opens.
    void Make(std::vector<TurnAwardCfg> slots) {
        dm->TurnAwardCfgs = std::move(slots);
        dm->AwardTurnTime = 4;
        top = UiObject("Top");
        ui->topPanel = top;
        offer = UiObject("SkinAward")->AddComponent<SkinAwardPanel>();
        offer->gameObject()->SetActive(false);
        ui->SkinAwardPanel = offer;
        engine::GameObject* go = UiObject("Wheel");
        wheel = go->AddComponent<TurntabelPanel>();
        wheel->TurnImgTrans = Rect(UiObject("Disc", go));
        adBtn = UiObject("AdBtn", go);
        wheel->AdBtn = adBtn;
        wheel->GoldNumNumber = UiChild<engine::Text>(go, "Gold")->gameObject()->AddComponent<CountingNumber>();
        wheel->TurnAwardItemPfb = LoadTemplateFromString(R"({"name": "Slot", "rect": {},
            "components": [{"type": "TurnAwardItem", "SkinImgObj": {"ref": "Skin"}, "RateText": {"ref": "Rate"},
                            "GoldText": {"ref": "Gold"}}],
            "children": [{"name": "Skin", "rect": {}},
                         {"name": "Rate", "rect": {}, "components": [{"type": "Text"}]},
                         {"name": "Gold", "rect": {}, "components": [{"type": "Text"}]}]})");
        go->SetActive(false);
    }
    void Spin(int gold) {
        // The argument is the gold earned in the level, which multiplier slots work on. The wait
        // covers the whole turn, so the reward has been paid when this returns.
        wheel->ShowAndGetTurnAward(gold);
        StepSeconds(3.2f);
    }
};

TEST_F(TurntabelPanelTest, SlotsShowTheirRewardAroundTheDisc) {
    Make({Slot(0, 0, 1), Slot(1, 3, 1), Slot(2, 50, 1)});
    wheel->Show();
    StepFrames(1);
    engine::Transform* disc = wheel->TurnImgTrans.get();
    ASSERT_EQ(disc->childCount(), 3);
    EXPECT_EQ(wheel->TotalWeight(), 3);
    auto* skin = disc->GetChild(0)->GetComponent<TurnAwardItem>();
    auto* rate = disc->GetChild(1)->GetComponent<TurnAwardItem>();
    auto* gold = disc->GetChild(2)->GetComponent<TurnAwardItem>();
    EXPECT_TRUE(skin->SkinImgObj->activeSelf());
    // A slot displays only the element that fits its type, so the others have to be switched off.
    EXPECT_FALSE(skin->RateText->gameObject()->activeSelf());
    EXPECT_EQ(rate->RateText->text, "3X");
    EXPECT_EQ(rate->RateText->fontSize, 40);
    EXPECT_FALSE(rate->GoldText->gameObject()->activeSelf());
    EXPECT_EQ(gold->GoldText->text, "50");
    // Slots are 36 degrees apart whatever their number, so three slots fill only part of the disc.
    // Slot 2 sits at -72 degrees, which reads as 288 because angles are reported from 0 to 360.
    EXPECT_NEAR(disc->GetChild(2)->localEulerAngles().z, 360 - 72, 0.01f);
    EXPECT_FALSE(top->activeSelf()) << "the wheel hides the top bar";
    wheel->Hide();
    EXPECT_TRUE(top->activeSelf());
}

TEST_F(TurntabelPanelTest, AMultiplierThenAVideoSpinOnGold) {
    // With all the weight on slot 0, the first spin is sure to hit the multiplier.
    Make({Slot(1, 3, 1), Slot(2, 50, 0)});
    dm->UpdateGoldNum(100);  // the level's gold, credited with the result
    Spin(100);
    // Tripling 100 makes 300, but 100 of it is already in the balance, so the wheel adds just 200.
    // Paying the full 300 would give 400.
    EXPECT_EQ(dm->PlayerData.Gold, 300);
    EXPECT_EQ(wheel->GoldNum(), 300);
    EXPECT_EQ(wheel->GoldNumNumber->targetNum(), 300);
    // The weight moves to slot 1 while the slots themselves stay in place, so the extra spin is
    // sure to pay 50 on top of 300.
    dm->TurnAwardCfgs = {Slot(1, 3, 0), Slot(2, 50, 1)};
    wheel->SpinAdBtnEvent();
    EXPECT_FALSE(adBtn->activeSelf()) << "one extra spin per opening";
    EXPECT_TRUE(wheel->IsSpinning());
    wheel->SpinAdBtnEvent();  // a press mid-turn starts nothing
    StepSeconds(3.2f);
    EXPECT_EQ(dm->PlayerData.Gold, 350);
    EXPECT_EQ(wheel->GoldNum(), 350);
    EXPECT_NEAR(wheel->TurnImgTrans->localEulerAngles().z, 36, 0.01f) << "slot 1 ends where slot 0 began";
    // The button was pressed twice, yet one event is expected: the press during the turn must not
    // start a video either.
    EXPECT_EQ(VideoEvents("转盘购买"), 1);
    wheel->Show();
    EXPECT_FALSE(adBtn->activeSelf()) << "still open: no new offer";
    // The extra spin and the wheel's gold total are reset only when a closed wheel is opened,
    // which is why Hide has to come first.
    wheel->Hide();
    wheel->Show();
    EXPECT_TRUE(adBtn->activeSelf());
    EXPECT_EQ(wheel->GoldNum(), 0);
}

TEST_F(TurntabelPanelTest, ASkinSlotOffersAGoodSkinUntilAllAreOwned) {
    Make({Slot(0, 0, 1)});
    Spin(20);
    ASSERT_TRUE(offer->gameObject()->activeSelf());
    // Skins 5 and 6 are the ones the wheel may offer, and the pick between them is open, so either
    // is accepted.
    EXPECT_TRUE(offer->SkinId() == 5 || offer->SkinId() == 6);
    offer->Hide();
    dm->AddSkin(5);
    dm->AddSkin(6);  // every good skin owned: the skin slot pays 500
    const int before = dm->PlayerData.Gold;
    Spin(20);
    EXPECT_FALSE(offer->gameObject()->activeSelf());
    EXPECT_EQ(dm->PlayerData.Gold, before + 500);
    // The total is the level's 20 plus the 500 paid in place of a skin. The player's balance grows
    // by 500 alone, because this test never credits the 20 itself.
    EXPECT_EQ(wheel->GoldNum(), 520);
}

}  // namespace
}  // namespace Tamblewick::test
