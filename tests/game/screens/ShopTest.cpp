/*
 * Tests the skin shop, the pet shop and the skin offer on small panels built in code, with card
 * templates parsed from JSON strings. Skins() and Pets() put together a panel, give it a template
 * and open it, which makes one card per catalogue entry. Tests then press the cards and check
 * gold, ownership and selection in the shared DataManager, along with what the cards display.
 * Templates must have their pictures set before Show, because the cards are made from them at that
 * point.
 */
#include <gtest/gtest.h>

#include "engine/content/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/screens/PetBuyItem.h"
#include "game/screens/PetListPanel.h"
#include "game/screens/RoleBuyItem.h"
#include "game/screens/RoleListPanel.h"
#include "game/screens/ScreensFixture.h"
#include "game/screens/SkinAwardPanel.h"
#include "game/screens/TipsPanel.h"

namespace Tamblewick::test {
namespace {

// A card template: background, buy button with its picture, price display and label, picture.
std::string CardJson(const std::string& type, bool pet) {
    // The two card types have the same parts, but their field names differ in case, as in bgImg
    // and BgImg. The flag picks the spelling, and it must match the type name passed in or the
    // references will not reach their fields.
    auto f = [pet](const char* skin, const char* petName) { return std::string(pet ? petName : skin); };
    // Each reference is a path below the card's root, so the label is "Price/Lab". The object
    // "Buy" is referenced twice because it carries both the picture and the button.
    return R"({"name": "Card", "rect": {}, "components": [{"type": ")" + type + R"(", ")" + f("bgImg", "BgImg") +
           R"(": {"ref": "Bg"}, ")" + f("buyBtnImg", "BuyBtnImg") + R"(": {"ref": "Buy"}, ")" + f("buyBtn", "BuyBtn") +
           R"(": {"ref": "Buy"}, ")" + f("priceObj", "PriceObj") + R"(": {"ref": "Price"}, ")" +
           f("priceLab", "PriceLab") + R"(": {"ref": "Price/Lab"}, ")" + f("roleImg", "RoleImg") +
           R"(": {"ref": "Pic"}}],
        "children": [{"name": "Bg", "rect": {}, "components": [{"type": "Image"}]},
                     {"name": "Pic", "rect": {}, "components": [{"type": "Image"}]},
                     {"name": "Buy", "rect": {}, "components": [{"type": "Image"}, {"type": "Button"}]},
                     {"name": "Price", "rect": {}, "children": [{"name": "Lab", "rect": {}, "components": [{"type": "Text"}]}]}]})";
}

class ShopTest : public ScreensFixture {
protected:
    TipsPanel* tips = nullptr;
    // These initialisers run while the fixture is being constructed, before SetUp. The sprites are
    // compared by pointer later, so each test has to keep using these same objects.
    std::shared_ptr<engine::Sprite> selected = Pic("selected"), bought = Pic("bought"), ads = Pic("ads");

    void SetUp() override {
        ScreensFixture::SetUp();
        engine::GameObject* t = UiObject("Tips");
        tips = t->AddComponent<TipsPanel>();
        tips->MsgText = UiChild<engine::Text>(t, "Msg");
        // The message panel starts hidden, so finding it active later proves that a refused
        // purchase opened it.
        t->SetActive(false);
        ui->TipsPanel = tips;
    }
    // Builds the parts both shops share and returns the panel object, handing the card group back
    // through the reference parameter. The CanvasGroup supplies the alpha used for fading. With
    // cells 400 high and a gap of 20, a row takes 420, the figure the height checks rely on.
    engine::GameObject* Panel(const std::string& name, engine::RectTransform*& group) {
        engine::GameObject* go = UiObject(name);
        go->AddComponent<engine::CanvasGroup>();
        engine::GameObject* g = UiObject("Group", go);
        auto* grid = g->AddComponent<engine::GridLayoutGroup>();
        grid->cellSize = {300, 400};
        grid->spacing = {10, 20};
        group = Rect(g);
        return go;
    }
    RoleListPanel* Skins() {
        pm->roleItemUIPfb = LoadTemplateFromString(CardJson("RoleBuyItem", false), "RoleCard.json");
        // The pictures go onto the template's own component, so the cards made from it in Show
        // carry the same pointers.
        pm->roleItemUIPfb->GetComponent<RoleBuyItem>()->selectedSprite = selected;
        pm->roleItemUIPfb->GetComponent<RoleBuyItem>()->bought = bought;
        engine::RectTransform* group = nullptr;
        engine::GameObject* go = Panel("Skins", group);
        auto* p = go->AddComponent<RoleListPanel>();
        p->itemGroup = group;
        // The panel is switched off first, so that Show really opens it instead of finding it
        // already open.
        go->SetActive(false);
        p->Show();
        StepFrames(1);
        return p;
    }
    PetListPanel* Pets() {
        // The pet list comes from the real data resource and must be in place before Show, which
        // builds its cards from it.
        dm->PetCfgData = engine::Resources::Load<PetCfgData>("Tamblewick/Data/PetCfgData");
        engine::RectTransform* group = nullptr;
        engine::GameObject* go = Panel("Pets", group);
        auto* p = go->AddComponent<PetListPanel>();
        p->ItemsGroup = group;
        // The pet template belongs to the panel itself, whereas the skin template is held by the
        // prefab manager.
        p->PetItemUIPfb = LoadTemplateFromString(CardJson("PetBuyItem", true), "PetCard.json");
        auto* proto = p->PetItemUIPfb->GetComponent<PetBuyItem>();
        proto->SelectedSprite = selected;
        proto->Bought = bought;
        proto->AdsBtnSprite = ads;
        go->SetActive(false);
        p->Show();
        StepFrames(1);
        return p;
    }
    template <class Card>
    static std::vector<Card*> Cards(engine::RectTransform* group) {
        std::vector<Card*> out;
        for (engine::Transform* c : group->children())
            if (Card* card = c->GetComponent<Card>(); card && c->gameObject()->alive()) out.push_back(card);
        return out;
    }
};

TEST(ShopGridTest, TheGroupIsTallEnoughForThreeColumns) {
    engine::GridLayoutGroup grid;
    grid.cellSize = {300, 400};
    grid.spacing = {10, 20};
    struct Case {
        int n;
        float rows;
    };
    // The height is (n + 2) / 3 rows in floating point, not rounded down. Seven cards give exactly
    // 3 rows, or 1260; eight give 10/3 rows, or 1400; nine give 11/3 rows, or 1540. The result is
    // therefore never less than the full rows need, but it can leave spare room at the bottom.
    for (const Case c : {Case{7, 3}, Case{8, 10.0f / 3}, Case{9, 11.0f / 3}, Case{1, 1}}) {
        SCOPED_TRACE(c.n);
        EXPECT_NEAR(RoleListPanel::GroupHeight(c.n, grid), c.rows * 420, 1e-3f);
    }
}

TEST_F(ShopTest, SkinCardsShowPriceOwnedAndSelected) {
    RoleListPanel* panel = Skins();
    const auto cards = Cards<RoleBuyItem>(panel->itemGroup.get());
    ASSERT_EQ(cards.size(), 5u);
    // Five cards give 7/3 rows of 420, which is 980.
    EXPECT_NEAR(panel->itemGroup->size().y, (5 + 2) / 3.0f * 420, 1e-2f);
    EXPECT_TRUE(cards[0]->isBought) << "free skins are owned from the start";
    EXPECT_TRUE(cards[0]->IsSelected());
    // An owned card changes in three ways: the button shows the bought picture, the price
    // disappears and the button stops responding.
    EXPECT_EQ(cards[0]->buyBtnImg->sprite, bought);
    EXPECT_FALSE(cards[0]->priceObj->activeSelf());
    EXPECT_FALSE(cards[0]->buyBtn->interactable);
    EXPECT_FALSE(cards[3]->isBought);
    EXPECT_EQ(cards[3]->priceLab->text, "800");
    EXPECT_TRUE(cards[3]->priceObj->activeSelf());
}

TEST_F(ShopTest, BuyingASkinNeedsTheGoldAndDoesNotSelectIt) {
    RoleListPanel* panel = Skins();
    // The index is the card's place in the list, not its skin Id: the card at index 3 sells skin
    // 5, which is the number looked for in the owned list below.
    RoleBuyItem* card = Cards<RoleBuyItem>(panel->itemGroup.get())[3];  // 800 gold
    // One gold short of the price, to pin down the boundary. The refusal must leave the gold
    // untouched.
    dm->UpdateGoldNum(799);
    card->buyBtn->onClick.Invoke();
    EXPECT_TRUE(tips->gameObject()->activeSelf());
    EXPECT_EQ(tips->MsgText->text, "金币数量不足 :)");
    EXPECT_EQ(dm->PlayerData.Gold, 799);
    EXPECT_FALSE(card->isBought);
    card->SelectBtn();
    EXPECT_EQ(dm->PlayerData.SkinId, 0) << "an unowned card cannot be selected";

    // UpdateGoldNum adds to the balance, so 799 + 1 makes exactly 800 and the purchase leaves 0.
    // It would fall short here if the refused attempt had taken anything.
    dm->UpdateGoldNum(1);
    card->BuyBtn();
    EXPECT_EQ(dm->PlayerData.Gold, 0);
    EXPECT_TRUE(card->isBought);
    EXPECT_FALSE(card->priceObj->activeSelf());
    EXPECT_NE(std::find(dm->PlayerData.Skins.begin(), dm->PlayerData.Skins.end(), 5), dm->PlayerData.Skins.end());
    EXPECT_EQ(dm->PlayerData.SkinId, 0);
    EXPECT_FALSE(card->IsSelected());
}

TEST_F(ShopTest, SelectingMovesTheHighlight) {
    // The skin is granted before the panel is built, so card 1 is already owned when it is created
    // and can be selected without a purchase.
    dm->AddSkin(1);
    RoleListPanel* panel = Skins();
    const auto cards = Cards<RoleBuyItem>(panel->itemGroup.get());
    // Selecting one card must also refresh the one that was selected before, since both are on
    // screen together.
    cards[1]->SelectBtn();
    EXPECT_EQ(dm->PlayerData.SkinId, 1);
    EXPECT_FALSE(cards[0]->IsSelected());
    EXPECT_TRUE(cards[1]->IsSelected());
}

TEST_F(ShopTest, PetsForGoldAndForAVideo) {
    PetListPanel* panel = Pets();
    const auto cards = Cards<PetBuyItem>(panel->ItemsGroup.get());
    ASSERT_EQ(cards.size(), dm->PetCfgData->PetCfgs.size());
    PetBuyItem* video = nullptr;
    PetBuyItem* paid = nullptr;
    // The conditional yields one of the two pointers as the target of the assignment, so each ends
    // up at the last card of its kind. The assertions below catch a catalogue that lacks either
    // kind.
    for (PetBuyItem* c : cards) (c->Config().Price == -1 ? video : paid) = c;
    ASSERT_NE(video, nullptr);
    ASSERT_NE(paid, nullptr);
    EXPECT_EQ(video->BuyBtnImg->sprite, ads);
    EXPECT_FALSE(video->PriceObj->activeSelf());
    EXPECT_EQ(paid->PriceLab->text, std::to_string(paid->Config().Price));
    EXPECT_NE(paid->RoleImg->sprite, nullptr) << "the pet picture set names every pet";

    // The video reward arrives inside this call, so ownership can be checked on the next line,
    // with no gold in the balance.
    video->BuyBtnEvent();
    EXPECT_TRUE(video->isBought);
    EXPECT_EQ(video->BuyBtnImg->sprite, bought);
    // The balance is still zero here, so the pet with a gold price is refused; adding exactly its
    // price then lets the same call succeed.
    paid->BuyBtnEvent();
    EXPECT_FALSE(paid->isBought);
    EXPECT_EQ(tips->MsgText->text, "金币数量不足 :)");
    dm->UpdateGoldNum(paid->Config().Price);
    paid->BuyBtnEvent();
    EXPECT_TRUE(paid->isBought);
    EXPECT_EQ(dm->PlayerData.Gold, 0);
    EXPECT_EQ(dm->PlayerData.PetId, 0) << "buying does not select";
    paid->SelectBtnEvent();
    EXPECT_EQ(dm->PlayerData.PetId, paid->Config().Id);
    EXPECT_TRUE(paid->IsSelected());
    // The video pet is owned too, which shows that the highlight follows the selection and not
    // ownership.
    EXPECT_FALSE(video->IsSelected());
}

TEST_F(ShopTest, EachVideoGoldPressAddsAHundred) {
    RoleListPanel* skins = Skins();
    PetListPanel* pets = Pets();
    // Both shops pay into the same balance and report under the same event name, so three presses
    // spread over two panels give 300 gold and a count of 3.
    skins->AdsAddGoldBtn();
    pets->AdsAddGoldBtn();
    skins->AdsAddGoldBtn();
    EXPECT_EQ(dm->PlayerData.Gold, 300);
    EXPECT_EQ(VideoEvents("双倍金币"), 3);
}

TEST_F(ShopTest, ClosingFadesThenHides) {
    RoleListPanel* panel = Skins();
    auto* group = panel->GetComponent<engine::CanvasGroup>();
    // Long enough for the opening fade to reach full alpha before closing is tested.
    StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(group->alpha, 1);
    panel->Hide();
    // Partway through the closing fade the panel must still be active, or the fade would not be
    // seen. By 0.35 s in total it has to be switched off.
    StepSeconds(0.15f);
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    EXPECT_LT(group->alpha, 1);
    StepSeconds(0.2f);
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    panel->Show();
    EXPECT_FLOAT_EQ(group->alpha, 0.5f) << "opening starts half transparent";
    panel->Hide();
    panel->Show();  // reopened while closing: it stays open
    // The wait is longer than the closing fade, so a hide left pending from the call before would
    // have switched the panel off by now.
    StepSeconds(0.5f);
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(group->alpha, 1);
}

TEST_F(ShopTest, TheSkinOfferIsWonForAVideoAndWornAtOnce) {
    engine::GameObject* go = UiObject("Offer");
    auto* offer = go->AddComponent<SkinAwardPanel>();
    offer->PanelRect = Rect(UiObject("Body", go));
    offer->SkinImg = UiChild<engine::Image>(go, "Pic");
    go->SetActive(false);
    offer->ShowAward(5);
    // The opening animation must have finished before the scale is noted; otherwise an unchanged
    // scale would not show that the second call leaves the animation alone.
    StepSeconds(0.5f);
    const engine::Vector3 scale = offer->PanelRect->localScale();
    offer->ShowAward(6);  // already open: only the skin changes
    EXPECT_EQ(offer->SkinId(), 6);
    EXPECT_EQ(offer->PanelRect->localScale(), scale);
    // The reward is granted within the press, so the closed panel, the worn skin and the owned
    // list can be checked without stepping a frame.
    offer->AdBtnEvent();
    EXPECT_FALSE(go->activeSelf());
    EXPECT_EQ(dm->PlayerData.SkinId, 6);
    EXPECT_NE(std::find(dm->PlayerData.Skins.begin(), dm->PlayerData.Skins.end(), 6), dm->PlayerData.Skins.end());
    EXPECT_EQ(VideoEvents("皮肤奖励"), 1);
    // A skin Id of -1 stands for no offer. The reward handler is called directly here and must
    // keep the worn skin at 6 instead of storing -1.
    offer->ShowAward(-1);  // nothing left to win
    offer->AdEvent();
    EXPECT_EQ(dm->PlayerData.SkinId, 6);
}

}  // namespace
}  // namespace Tamblewick::test
