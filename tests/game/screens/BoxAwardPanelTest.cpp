/*
 * Plays through the key chest with chosen box contents, and checks what each box costs and pays
 * and when the player may leave. The fixture wires the chest, the skin offer and the box template
 * by hand; a test then calls Open with a key count and nine box values, and presses boxes through
 * ButtonEvent. A value of 0 or more picks an entry of KeyRewardList, while -1 marks the skin box.
 * Keys and gold live in the shared DataManager, so tests compare them before and after. The last
 * two tests go through the screen manager, for offering the chest and for the key bar.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/screens/BoxAwardItem.h"
#include "game/screens/BoxAwardPanel.h"
#include "game/screens/ScreensFixture.h"
#include "game/screens/SkinAwardPanel.h"
#include "game/screens/TopKeyPanel.h"

namespace Tamblewick::test {
namespace {

class BoxAwardPanelTest : public ScreensFixture {
protected:
    BoxAwardPanel* chest = nullptr;
    engine::GameObject* closeBtns = nullptr;
    engine::GameObject* adBtnObj = nullptr;
    SkinAwardPanel* offer = nullptr;

    void SetUp() override {
        ScreensFixture::SetUp();
        dm->KeyRewardCons = 3;
        // Box values index this list: 0 pays 10 gold, 1 pays 20 and 2 pays 30.
        dm->KeyRewardList = {10, 20, 30};
        dm->AdKey = 3;
        // Both itemImg and btn point at the child "Img", so the picture itself is the button.
        pm->boxItemUIPfb = LoadTemplateFromString(R"({"name": "Box", "rect": {},
            "components": [{"type": "BoxAwardItem", "itemImg": {"ref": "Img"}, "numLab": {"ref": "Num"},
                            "btn": {"ref": "Img"}}],
            "children": [{"name": "Img", "rect": {}, "components": [{"type": "Image"}, {"type": "Button"}]},
                         {"name": "Num", "rect": {}, "components": [{"type": "Text"}]}]})");
        offer = UiObject("SkinAward")->AddComponent<SkinAwardPanel>();
        // Starts hidden, so a test that finds it active knows a skin box opened it.
        offer->gameObject()->SetActive(false);
        ui->SkinAwardPanel = offer;
        engine::GameObject* go = UiObject("Chest");
        chest = go->AddComponent<BoxAwardPanel>();
        chest->boxAwardGrid = UiChild<engine::GridLayoutGroup>(go, "Grid");
        closeBtns = UiObject("Close", go);
        adBtnObj = UiObject("AdBtn", go);
        chest->CloseBtnsObj = closeBtns;
        chest->adBtnObj = adBtnObj;
        chest->PeopleImg = UiChild<engine::Image>(go, "People");
        go->SetActive(false);
        ui->boxAwardPanel = chest;
    }
    // Keys are set before Show, and one frame passes before a test touches the boxes.
    void Open(int keys, std::vector<int> boxes, bool isNextLevel = false) {
        dm->PlayerData.Key = keys;
        chest->Show(boxes, isNextLevel);
        StepFrames(1);
    }
    // The pointer stays owned by the chest. The index is not checked, so Open must have run first.
    BoxAwardItem* Box(int i) const { return chest->Boxes()[static_cast<size_t>(i)].get(); }
    // Skins 5 and 6 are the two a skin box can offer here; owning both leaves that box empty.
    void OwnAllGoodSkins() {
        dm->AddSkin(5);
        dm->AddSkin(6);
    }
};

// Three keys open boxes 0, 1 and 2 for 10 + 20 + 30 = 60 gold. The fourth press finds no key and
// must leave the gold unchanged.
TEST_F(BoxAwardPanelTest, EachBoxSpendsAKeyAndTheCloseButtonsComeWhenTheKeysRunOut) {
    Open(3, {0, 1, 2, -1, 0, 0, 1, 1, 2});
    ASSERT_EQ(chest->Boxes().size(), 9u);
    EXPECT_FALSE(closeBtns->activeSelf());
    EXPECT_TRUE(chest->PeopleImg->gameObject()->activeSelf()) << "a good skin is on offer";
    EXPECT_FALSE(Box(0)->numLab->gameObject()->activeSelf());
    const int gold = dm->PlayerData.Gold;
    for (int i : {0, 1, 2}) Box(i)->ButtonEvent();
    EXPECT_EQ(dm->PlayerData.Gold, gold + 60);
    EXPECT_EQ(dm->PlayerData.Key, 0);
    EXPECT_EQ(Box(2)->numLab->text, "30");
    EXPECT_TRUE(Box(2)->numLab->gameObject()->activeSelf());
    EXPECT_FALSE(Box(0)->btn->interactable);
    EXPECT_TRUE(closeBtns->activeSelf());
    Box(4)->ButtonEvent();  // no key left
    EXPECT_EQ(dm->PlayerData.Gold, gold + 60);
}

TEST_F(BoxAwardPanelTest, TheSkinBoxOpensTheOfferForAKey) {
    Open(3, {-1, 0, 0, 0, 0, 0, 0, 0, 0});
    // Which of the two skins comes up is not fixed, so the test accepts either and then expects
    // the offer to show the same one.
    const int skin = Box(0)->SkinId();
    EXPECT_TRUE(skin == 5 || skin == 6);
    Box(0)->ButtonEvent();
    EXPECT_TRUE(offer->gameObject()->activeSelf());
    EXPECT_EQ(offer->SkinId(), skin);
    EXPECT_EQ(dm->PlayerData.Key, 2);
}

TEST_F(BoxAwardPanelTest, AnEmptySkinBoxDoesNotTrapThePlayer) {
    OwnAllGoodSkins();
    Open(9, {0, 0, 0, 0, -1, 0, 0, 0, 0});
    EXPECT_FALSE(chest->PeopleImg->gameObject()->activeSelf());
    Box(4)->ButtonEvent();
    EXPECT_EQ(dm->PlayerData.Key, 9) << "the empty skin box cannot be opened";
    // Leaves out 4, the empty skin box, and 8, the last one that can be opened. Seven of nine keys
    // are spent, and box 8 still keeps the close buttons hidden.
    for (int i : {0, 1, 2, 3, 5, 6, 7}) Box(i)->ButtonEvent();
    EXPECT_FALSE(closeBtns->activeSelf());
    Box(8)->ButtonEvent();
    EXPECT_EQ(dm->PlayerData.Key, 1);
    EXPECT_TRUE(closeBtns->activeSelf()) << "one key left but nothing to open";
}

// Nine keys open all nine boxes, the skin box included. The video then adds three keys with
// nothing left to spend them on, so the close buttons must stay.
TEST_F(BoxAwardPanelTest, KeysFromAVideoAfterEveryBoxIsOpenDoNotTrapThePlayer) {
    Open(9, {0, 0, 0, 0, -1, 0, 0, 0, 0});
    for (int i = 0; i < 9; ++i) Box(i)->ButtonEvent();
    EXPECT_EQ(dm->PlayerData.Key, 0);
    EXPECT_TRUE(closeBtns->activeSelf());
    chest->AddKeyBtnEven();
    EXPECT_EQ(dm->PlayerData.Key, 3);
    EXPECT_FALSE(adBtnObj->activeSelf()) << "the video offer is used up";
    EXPECT_TRUE(closeBtns->activeSelf());
}

TEST_F(BoxAwardPanelTest, KeysFromAVideoKeepTheChestOpenWhileBoxesRemain) {
    Open(3, {0, 0, 0, 0, -1, 0, 0, 0, 0});
    for (int i = 0; i < 3; ++i) Box(i)->ButtonEvent();
    ASSERT_TRUE(closeBtns->activeSelf());
    // Going from 0 to 3 keys with six boxes still shut takes the close buttons away again. The
    // next box leaves 2 keys, so they stay away.
    chest->AddKeyBtnEven();
    EXPECT_FALSE(closeBtns->activeSelf()) << "hidden until the next box is opened";
    Box(3)->ButtonEvent();
    EXPECT_EQ(dm->PlayerData.Key, 2);
    EXPECT_FALSE(closeBtns->activeSelf());
}

TEST_F(BoxAwardPanelTest, ClosingAfterALevelBuildsTheNextOneAndEveryToggleIsReported) {
    struct Case {
        bool isNextLevel;
        int levels;
    };
    for (const Case c : {Case{false, 0}, Case{true, 1}}) {
        SCOPED_TRACE(c.isNextLevel);
        // Counts from zero for each case, as both share one fixture and one chest.
        initLevels = 0;
        Open(3, {0, 0, 0, 0, -1, 0, 0, 0, 0}, c.isNextLevel);
        chest->OnOff();
        EXPECT_FALSE(chest->gameObject()->activeSelf());
        EXPECT_EQ(initLevels, c.levels);
    }
    // Two rounds of opening and closing leave two events in total, one per round.
    EXPECT_EQ(VideoEvents("宝箱钥匙"), 2);
}

TEST_F(BoxAwardPanelTest, TheScreenManagerOffersTheChestOnlyWithEnoughKeys) {
    dm->PlayerData.Key = 2;
    ui->CheckIsShowKeyBox();
    // With 2 keys the next level is requested straight away. With 3 the count stays at 1, because
    // the chest comes first.
    EXPECT_EQ(initLevels, 1);
    EXPECT_FALSE(chest->gameObject()->activeSelf());
    dm->PlayerData.Key = 3;
    ui->CheckIsShowKeyBox();
    EXPECT_EQ(initLevels, 1);
    EXPECT_TRUE(chest->gameObject()->activeSelf());
    StepFrames(1);
    EXPECT_EQ(chest->Boxes().size(), 9u);
}

// Follows the bar at 0.25, 0.55, 2.45 and 3.15 s after the call: sliding in, in place, still held,
// gone. A y of 90 is the hidden position and 0 the shown one.
TEST_F(BoxAwardPanelTest, TheKeyBarSlidesInHoldsAndLeaves) {
    engine::GameObject* go = UiObject("Keys");
    auto* bar = go->AddComponent<TopKeyPanel>();
    auto has = Pic("has"), no = Pic("no");
    bar->hasKeySprite = has;
    bar->noKeySprite = no;
    for (const char* name : {"K0", "K1", "K2"}) bar->keyImages.emplace_back(UiChild<engine::Image>(go, name));
    ui->keyPanel = bar;
    dm->UpdateKey(2);
    // Two keys light images 0 and 1, so index 1 is the last lit and index 2 the first unlit.
    EXPECT_EQ(bar->keyImages[1]->sprite, has);
    EXPECT_EQ(bar->keyImages[2]->sprite, no);
    ui->UpdateKeyNum(true);
    auto y = [&] { return Rect(go)->GetAnchoredPosition().y; };
    EXPECT_FLOAT_EQ(y(), 90);
    StepSeconds(0.25f);
    EXPECT_GT(y(), 0.5f);
    EXPECT_LT(y(), 89.5f);
    StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(y(), 0);
    StepSeconds(1.9f);
    EXPECT_FLOAT_EQ(y(), 0) << "held for 2 s";
    EXPECT_TRUE(go->activeSelf());
    StepSeconds(0.7f);
    EXPECT_FLOAT_EQ(y(), 90);
    EXPECT_FALSE(go->activeSelf());
}

}  // namespace
}  // namespace Tamblewick::test
