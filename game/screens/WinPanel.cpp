/*
 * Fills the win screen from one level's result and runs the two things that can follow: the
 * double-gold offer and the skin progress bar. Show sets the labels, then either hides the bar or
 * starts the ShowSkinProgress coroutine behind an input mask, which the coroutine lifts at its
 * end. The button set up in Awake leads through AdManager to DoubleGoleEvent, which uses the
 * amount that Show left in doubleGold.
 */
#include "game/screens/WinPanel.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/DataManager.h"
#include "game/core/LevelDataResultEntity.h"
#include "game/flow/UIManager.h"
#include "game/screens/SkinAwardPanel.h"
#include "game/services/AdManager.h"
#include "game/services/TDManager.h"

namespace Tamblewick {

ENGINE_COMPONENT(WinPanel) {
    type.Base<UIItemBase>()
        .Field("peoplePanel", &WinPanel::peoplePanel)
        .Field("rescuedNumLab", &WinPanel::rescuedNumLab)
        .Field("rescuedGoldLab", &WinPanel::rescuedGoldLab)
        .Field("collectNumLab", &WinPanel::collectNumLab)
        .Field("doubleLab", &WinPanel::doubleLab)
        .Field("doubleBtn", &WinPanel::doubleBtn)
        .Field("SkinProgressObj", &WinPanel::SkinProgressObj)
        .Field("SkinProgressImg", &WinPanel::SkinProgressImg);
}

namespace {
// An empty reference is skipped, so a panel with a label left unassigned still shows the rest.
void SetText(const engine::Ref<engine::Text>& label, int value) {
    if (engine::Text* t = label.get()) t->text = std::to_string(value);
}
void SetActive(const engine::Ref<engine::GameObject>& go, bool on) {
    if (engine::GameObject* g = go.get()) g->SetActive(on);
}
}  // namespace

void WinPanel::Awake() {
    UIItemBase::Awake();
    if (engine::GameObject* go = doubleBtn.get())
        if (engine::Button* b = go->GetComponent<engine::Button>()) b->onClick.AddListener([this] { DoubleGoldBtn(); });
}

void WinPanel::Show(const LevelDataResultEntity& result) {
    UIItemBase::Show();
    if (result.IsSeeker) {
        SetActive(peoplePanel, false);
    } else {
        SetActive(peoplePanel, true);
        SetText(rescuedNumLab, result.RescuedNum);
        SetText(rescuedGoldLab, result.RescuedGold);
        SetText(collectNumLab, result.CollectNum);
        // Kept in a member because the button is clicked later; with 30 rescue gold and 12
        // collected, both the label and the later payout use 42.
        doubleGold = result.RescuedGold + result.CollectNum;
        SetText(doubleLab, doubleGold);
    }
    SetActive(doubleBtn, true);

    DataManager* dm = DataManager::Instance();
    const int skinId = dm->GetNoHaveGoodSkinId();
    const int levelStep = dm->PlayerData.Level + 1;
    // Two conditions start the bar: a skin id other than -1, and a level step not yet recorded, so
    // showing the same level again does not advance the bar twice.
    if (skinId != -1 && dm->PlayerData.LevelSkinStep < levelStep) {
        SetActive(SkinProgressObj, true);
        // Recorded before the bar starts. With Level 4 the step is 5, and 5 % 5 = 0 selects the
        // award; with Level 2 it is 3 and the bar only advances.
        dm->SetLevelSkinStep(levelStep);
        if (UIManager* ui = UIManager::Instance()) ui->OpenOrCloseDisableMask(true);
        StartCoroutine(ShowSkinProgress(dm->PlayerData.LevelSkinStep % 5, skinId));
        return;
    }
    SetActive(SkinProgressObj, false);
}

engine::Routine WinPanel::ShowSkinProgress(int step, int skinId) {
    // Each step is a fifth of the bar. Step 3 runs from 0.4 to 0.6; step 0 stands for the
    // completed fifth step and runs from 0.8 to 1.
    const float target = step == 0 ? 1.0f : static_cast<float>(step) / 5.0f;
    const float startFill = target - 0.2f;
    float elapsed = 0;
    if (engine::Image* img = SkinProgressImg.get()) img->fillAmount = startFill;
    co_await engine::NextFrame();
    for (;;) {
        elapsed += engine::Time::deltaTime();
        // The reference is resolved again after each wait, since the image may be gone by then.
        if (engine::Image* img = SkinProgressImg.get()) img->fillAmount = startFill + elapsed * 0.2f;
        if (elapsed >= 1.0f) break;
        co_await engine::NextFrame();
    }
    // The last frame usually overshoots one second, so the exact end value is set here.
    if (engine::Image* img = SkinProgressImg.get()) img->fillAmount = target;
    UIManager* ui = UIManager::Instance();
    if (step == 0 && ui) ui->ShowSkinAward(skinId);
    if (ui) ui->OpenOrCloseDisableMask(false);
}

void WinPanel::DoubleGoldBtn() {
    if (AdManager* ad = AdManager::Instance()) ad->ShowVideo([this] { DoubleGoleEvent(); });
}

void WinPanel::DoubleGoleEvent() {
    DataManager::Instance()->UpdateGoldNum(doubleGold);
    SetActive(doubleBtn, false);
    TDManager::AdVideoEvent("双倍金币", false);
}

}  // namespace Tamblewick
