/*
 * Presents the end of a level and starts what follows. Show first hides what an earlier result
 * left, then takes one of two paths: an award level goes to the turntable alone, any other shows
 * the win or lose panel, and a seeker also gets a list of names. The buttons replay the level, go
 * to the next one or, after a video, continue with the Through item. Show uses up the name queues
 * of the result it is given, so one result can fill the list once.
 */
#include "game/screens/ResultPanel.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteField.h"
#include "engine/ui/Text.h"
#include "game/core/DataManager.h"
#include "game/core/EventUtil.h"
#include "game/core/LevelDataResultEntity.h"
#include "game/core/MarkTools.h"
#include "game/core/PrefabsManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/UIManager.h"
#include "game/match/LevelController.h"
#include "game/screens/LosePanel.h"
#include "game/screens/TurntabelPanel.h"
#include "game/screens/WinPanel.h"
#include "game/services/AdManager.h"
#include "game/services/TDManager.h"

namespace Tamblewick {

ENGINE_COMPONENT(ResultPanel) {
    type.Base<UIItemBase>()
        .Field("resultInfo", &ResultPanel::resultInfo)
        .Field("losePanel", &ResultPanel::losePanel)
        .Field("winPanel", &ResultPanel::winPanel)
        .Field("TurntabelPanel", &ResultPanel::TurntabelPanel)
        .Field("seekerPanel", &ResultPanel::seekerPanel)
        .Field("seekerAdBtn", &ResultPanel::seekerAdBtn)
        .Field("caughtGroup", &ResultPanel::caughtGroup)
        .Field("BG", &ResultPanel::BG)
        .Field("PlayAgainBtnGO", &ResultPanel::PlayAgainBtnGO)
        .Field("nextLevelBtn", &ResultPanel::nextLevelBtn)
        .Field("winColor", &ResultPanel::winColor)
        .Field("loseColor", &ResultPanel::loseColor);
    engine::SpriteField(type, "caughtSprite", &ResultPanel::caughtSprite);
}

namespace {
// Accepts a null object or one without a Button, so an unassigned field just leaves that button
// unwired.
void OnClick(engine::GameObject* go, std::function<void()> fn) {
    if (!go) return;
    if (engine::Button* b = go->GetComponent<engine::Button>()) b->onClick.AddListener(std::move(fn));
}
void SetActive(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}
}  // namespace

void ResultPanel::Awake() {
    UIItemBase::Awake();
    OnClick(PlayAgainBtnGO.get(), [this] { PlayAgainBtn(); });
    OnClick(seekerAdBtn.get(), [this] { StartThoughGameBtn(); });
    if (engine::Button* b = nextLevelBtn.get()) b->onClick.AddListener([this] { NextLevelBtn(); });
}

void ResultPanel::Show(LevelDataResultEntity& result) {
    // 1.
    UIItemBase::Show();
    if (Tamblewick::LosePanel* p = losePanel.get()) p->Hide();
    if (Tamblewick::WinPanel* p = winPanel.get()) p->Hide();
    // The type is qualified because the member TurntabelPanel hides the class of the same name in
    // this scope.
    if (Tamblewick::TurntabelPanel* p = TurntabelPanel.get()) p->Hide();
    engine::RectTransform* info = resultInfo.get();
    SetActive(info ? info->gameObject() : nullptr, false);
    SetActive(seekerPanel.get(), false);
    // 2.
    if (GameManager::Instance()->LevelType == LevelType::Award) {
        // Only the collected number is passed on; the return below leaves resultInfo and the
        // seeker panel hidden.
        if (Tamblewick::TurntabelPanel* p = TurntabelPanel.get()) p->ShowAndGetTurnAward(result.CollectNum);
        return;
    }
    // 3, 4.
    SetActive(info ? info->gameObject() : nullptr, true);
    if (result.IsWin) {
        if (engine::Image* bg = BG.get()) bg->color = winColor;
        if (Tamblewick::WinPanel* p = winPanel.get()) p->Show(result);
    } else {
        if (Tamblewick::LosePanel* p = losePanel.get()) p->Show(result.IsSeeker);
        if (engine::Image* bg = BG.get()) bg->color = loseColor;
    }
    SetActive(PlayAgainBtnGO.get(), true);
    // 5.
    if (result.IsSeeker) {
        SetActive(seekerPanel.get(), true);
        engine::Transform* group = caughtGroup.get();
        MarkTools::RemoveChild(group, false);
        engine::GameObject* pfb = PrefabsManager::Instance()->caughtItemUIPfb.get();
        for (int i = 0; group && pfb && i < result.TotalNum; ++i) {
            engine::GameObject* entry = engine::Instantiate(pfb, group);
            engine::Text* label = entry->GetComponentInChildren<engine::Text>(true);
            // Caught names come first: with TotalNum 5 and CaughtNum 3, entries 0 to 2 read
            // CaughtNames and 3 to 4 read UnCaughtNames. It has to be a reference, since popping
            // from a copy would repeat the first name.
            std::queue<std::string>& names = i < result.CaughtNum ? result.CaughtNames : result.UnCaughtNames;
            std::string name;
            // Calling front on an empty queue is undefined, so an entry without a name gets an
            // empty label.
            if (!names.empty()) {
                name = names.front();
                names.pop();
            }
            // Entries from CaughtNum on get caughtSprite; earlier ones keep the prefab's picture.
            if (i >= result.CaughtNum)
                if (engine::Image* img = entry->GetComponentInChildren<engine::Image>(true)) img->sprite = caughtSprite;
            if (label) label->text = name;
        }
        // The continue offer needs someone left to find: 3 of 5 caught shows it, 5 of 5 hides it.
        SetActive(seekerAdBtn.get(), result.CaughtNum < result.TotalNum);
    }
    // 6.
    if (info) {
        // Set back to 0.8 each time, because the previous tween moved the scale towards 1.
        info->SetLocalScale({0.8f, 0.8f, 1});
        engine::DOScale(info, engine::Vector3::one(), 2.0f);
    }
}

// Sends InitLevel directly, without the UIManager::NextLevel call that the next-level button
// makes.
void ResultPanel::PlayAgainBtn() { EventUtil::SendMessage(GameEventType::InitLevel); }

void ResultPanel::NextLevelBtn() {
    engine::Log::Info("下一关");
    if (UIManager* ui = UIManager::Instance()) ui->NextLevel();
}

void ResultPanel::StartThoughGameBtn() {
    engine::Log::Info("当鬼穿墙继续");
    if (AdManager* ad = AdManager::Instance()) ad->ShowVideo([this] { ContinueGameWithThough(); });
}

// Passed as the video's callback, the seeker's counterpart of LosePanel::ContinueGameWithHide.
// AdItem is set before StartGame is sent, so handlers of that event can already read it.
void ResultPanel::ContinueGameWithThough() {
    DataManager::Instance()->PlayerData.AdItem = ItemType::Through;
    if (UIManager* ui = UIManager::Instance()) ui->OverLevelTime(false);
    EventUtil::SendMessage(GameEventType::StartGame);
    TDManager::AdVideoEvent("穿墙复活", true);
    if (LevelController* level = GameManager::Instance()->CurLevelCtrl())
        TDManager::LevelEvent(level->PlayerIsSeeker(), level->SeekerNum(), EnumTdLevelState::Res);
}

}  // namespace Tamblewick
