/*
 * Shows the lost round for either side and offers two ways on, each behind a video. A button hands
 * AdManager a callback, and that callback continues the round invisible or moves to the next
 * level. Without an AdManager a tap is only logged.
 */
#include "game/screens/LosePanel.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/DataManager.h"
#include "game/core/EventUtil.h"
#include "game/flow/GameManager.h"
#include "game/flow/UIManager.h"
#include "game/match/LevelController.h"
#include "game/services/AdManager.h"
#include "game/services/TDManager.h"

namespace Tamblewick {

ENGINE_COMPONENT(LosePanel) {
    type.Base<UIItemBase>()
        .Field("seekerTitle", &LosePanel::seekerTitle)
        .Field("peopleTitle", &LosePanel::peopleTitle)
        .Field("hideBtn", &LosePanel::hideBtn)
        .Field("skipBtn", &LosePanel::skipBtn);
}

void LosePanel::Awake() {
    UIItemBase::Awake();
    if (engine::Button* b = hideBtn.get()) b->onClick.AddListener([this] { StartHideGameBtn(); });
    if (engine::Button* b = skipBtn.get()) b->onClick.AddListener([this] { SkipLevelBtn(); });
}

void LosePanel::Show(bool isSeeker) {
    UIItemBase::Show();
    engine::GameObject* seeker = seekerTitle.get();
    engine::GameObject* people = peopleTitle.get();
    // Both titles are set on either path, because the previous showing may have been for the other
    // side.
    if (!isSeeker) {
        if (seeker) seeker->SetActive(false);
        if (people) people->SetActive(true);
        return;
    }
    if (seeker) {
        seeker->SetActive(true);
        // Written at each showing for a seeker, so the title carries the current MinPeopleNum.
        if (engine::Text* t = seeker->GetComponentInChildren<engine::Text>(true))
            t->text = "找到最小数量： " + std::to_string(DataManager::Instance()->MinPeopleNum);
    }
    if (people) people->SetActive(false);
}

void LosePanel::StartHideGameBtn() {
    engine::Log::Info("隐身继续");
    if (AdManager* ad = AdManager::Instance()) ad->ShowVideo([this] { ContinueGameWithHide(); });
}

// Passed as the video's callback. AdItem is set and OverLevelTime called before StartGame goes
// out, so a handler of that event can already read the item.
void LosePanel::ContinueGameWithHide() {
    DataManager::Instance()->PlayerData.AdItem = ItemType::Invisible;
    if (UIManager* ui = UIManager::Instance()) ui->OverLevelTime(true);
    EventUtil::SendMessage(GameEventType::StartGame);
    TDManager::AdVideoEvent("隐身复活", true);
    // Without a current level there is no side or seeker count to report, so the level event is
    // skipped.
    if (LevelController* level = GameManager::Instance()->CurLevelCtrl())
        TDManager::LevelEvent(level->PlayerIsSeeker(), level->SeekerNum(), EnumTdLevelState::Res);
}

void LosePanel::SkipLevelBtn() {
    engine::Log::Info("看广告下一关");
    if (AdManager* ad = AdManager::Instance()) ad->ShowVideo([this] { GoNextLevel(); });
}

void LosePanel::GoNextLevel() {
    if (UIManager* ui = UIManager::Instance()) ui->NextLevel();
    TDManager::AdVideoEvent("下一关", true);
}

}  // namespace Tamblewick
