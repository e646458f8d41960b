/*
 * Turns menu clicks into calls on the game's managers. Awake wires the buttons, each OnEnable puts
 * the menu back to its opening state and shows the ad banner, and OnDisable closes the banner. The
 * side buttons start a match with the seeker count kept in isTwoSeeker, while the two power-up
 * buttons go through an ad video and start a hider match from its callback.
 */
#include "game/flow/MainPanel.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteField.h"
#include "engine/ui/Text.h"
#include "game/core/DataManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/UIManager.h"
#include "game/services/AdManager.h"
#include "game/services/TDManager.h"

namespace Tamblewick {

ENGINE_COMPONENT(MainPanel) {
    type.Base<UIItemBase>()
        .Field("SeekersBtnImagess", &MainPanel::SeekersBtnImagess)
        .Field("levelNameLab", &MainPanel::levelNameLab)
        .Field("NormalGO", &MainPanel::NormalGO)
        .Field("DebugPanel", &MainPanel::DebugPanel)
        .Field("DebugPanelBtn", &MainPanel::DebugPanelBtn)
        .Field("hiderBtn", &MainPanel::hiderBtn)
        .Field("seekerBtn", &MainPanel::seekerBtn)
        .Field("throughBtn", &MainPanel::throughBtn)
        .Field("invisibleBtn", &MainPanel::invisibleBtn)
        .Field("shopBtn", &MainPanel::shopBtn)
        .Field("debugGoldBtn", &MainPanel::debugGoldBtn);
    engine::SpriteField(type, "selectSprite", &MainPanel::selectSprite);
    engine::SpriteField(type, "noSelectSprite", &MainPanel::noSelectSprite);
}

namespace {
// A button that is not set is skipped, so the menu works without it.
void OnClick(const engine::Ref<engine::Button>& btn, std::function<void()> fn) {
    if (engine::Button* b = btn.get()) b->onClick.AddListener(std::move(fn));
}
}  // namespace

void MainPanel::Awake() {
    UIItemBase::Awake();
    OnClick(hiderBtn, [this] { PrepareStartGame(false); });
    OnClick(seekerBtn, [this] { PrepareStartGame(true); });
    OnClick(throughBtn, [this] { TestThrought(); });
    OnClick(invisibleBtn, [this] { TestInvisible(); });
    OnClick(shopBtn, [this] { OpenRoleListPanel(); });
    OnClick(debugGoldBtn, [this] { Debug_AddGold(); });
    // Each listener holds its own copy of i: index 1 picks two seekers, any other index picks one.
    for (size_t i = 0; i < SeekersBtnImagess.size(); ++i)
        if (engine::Image* img = SeekersBtnImagess[i].get())
            if (engine::Button* b = img->gameObject()->GetComponent<engine::Button>())
                b->onClick.AddListener([this, i] { SelectSeekerTwoNum(i == 1); });
    // The panel is looked up at each click rather than captured, so the listener does nothing when
    // there is none.
    if (engine::GameObject* dbg = DebugPanelBtn.get())
        if (engine::Button* b = dbg->GetComponent<engine::Button>())
            b->onClick.AddListener([this] {
                if (UIItemBase* p = DebugPanel.get()) p->OnOff();
            });
}

void MainPanel::Start() {}

void MainPanel::OnEnable() {
    UIItemBase::OnEnable();
    // A choice of two seekers does not outlast the menu; every opening starts from one.
    SelectSeekerTwoNum(false);
    if (UIItemBase* p = DebugPanel.get()) p->Hide();
    if (AdManager* ad = AdManager::Instance()) ad->ShowBanner();
    // GameManager::Instance() creates a manager if it finds none, so its result is used without
    // the null test that AdManager gets.
    if (engine::GameObject* b = DebugPanelBtn.get()) b->SetActive(GameManager::Instance()->IsDebug);
    if (engine::GameObject* n = NormalGO.get()) n->SetActive(true);
}

void MainPanel::OnDisable() {
    UIItemBase::OnDisable();
    if (AdManager* ad = AdManager::Instance()) ad->CloseBanner();
}

void MainPanel::SelectSeekerTwoNum(bool isTwo) {
    // Set before the size check, so the choice counts for the match even when the two images are
    // not both listed.
    isTwoSeeker = isTwo;
    if (SeekersBtnImagess.size() != 2) return;
    engine::Image* one = SeekersBtnImagess[0].get();
    engine::Image* two = SeekersBtnImagess[1].get();
    if (one) one->sprite = isTwo ? noSelectSprite : selectSprite;
    if (two) two->sprite = isTwo ? selectSprite : noSelectSprite;
}

void MainPanel::PrepareStartGame(bool isSeeker) {
    GameManager::Instance()->PrepareStartGame(isSeeker, isTwoSeeker ? 2 : 1);
}

void MainPanel::SetLevelInfo(int levelId) {
    engine::Text* t = levelNameLab.get();
    if (!t) return;
    // Zero or a negative id hides the label; the text is still written, but stays out of sight.
    t->gameObject()->SetActive(levelId > 0);
    t->text = "关卡 " + std::to_string(levelId);
}

void MainPanel::OpenRoleListPanel() {
    if (UIManager* ui = UIManager::Instance()) ui->OpenRoleListPanel();
}

void MainPanel::TestThrought() {
    // Without an ad manager the click does nothing, and no match starts.
    if (AdManager* ad = AdManager::Instance())
        ad->ShowVideo([] {
            // The item is stored first so that it is in place when the match is prepared. The
            // match has one seeker whatever isTwoSeeker says, and the callback captures nothing,
            // so it does not depend on this panel still existing.
            DataManager::Instance()->PlayerData.AdItem = ItemType::Through;
            GameManager::Instance()->PrepareStartGame(false, 1);
            TDManager::AdVideoEvent("穿墙开局", true);
        });
}

void MainPanel::TestInvisible() {
    if (AdManager* ad = AdManager::Instance())
        ad->ShowVideo([] {
            // Shares the AdItem slot with TestThrought, so whichever callback runs later decides
            // the item.
            DataManager::Instance()->PlayerData.AdItem = ItemType::Invisible;
            GameManager::Instance()->PrepareStartGame(false, 1);
            TDManager::AdVideoEvent("隐身开局", true);
        });
}

void MainPanel::Debug_AddGold() { DataManager::Instance()->UpdateGoldNum(10000); }

}  // namespace Tamblewick
