/*
 * Counts the level time down on a label and a radial fill, and paints one marker per hider. Show
 * picks the full time and starts the timer, and FixedUpdate takes each physics step off levelTime
 * until it runs out and EndGame is sent. GameEnd stores the time left before clearing it, so
 * OverLevelTime can restore or extend the clock, which runs again only after another Show.
 */
#include "game/match/GamePanel.h"

#include <cmath>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteField.h"
#include "engine/ui/Text.h"
#include "game/core/AudioManager.h"
#include "game/core/DataManager.h"
#include "game/core/EventUtil.h"
#include "game/core/MarkTools.h"
#include "game/core/PrefabsManager.h"
#include "game/flow/GameManager.h"

namespace Tamblewick {

ENGINE_COMPONENT(GamePanel) {
    type.Base<UIItemBase>()
        .Field("endTimeLab", &GamePanel::endTimeLab)
        .Field("clockWise", &GamePanel::clockWise)
        .Field("caughtNumGrid", &GamePanel::caughtNumGrid)
        .Field("ClockWiseGO", &GamePanel::ClockWiseGO);
    engine::SpriteField(type, "emptySprite", &GamePanel::emptySprite);
    engine::SpriteField(type, "peopleSprite", &GamePanel::peopleSprite);
    engine::SpriteField(type, "seekerSprite", &GamePanel::seekerSprite);
}

void GamePanel::OnEnable() {
    UIItemBase::OnEnable();
    // FixedUpdate turns the label red below ten seconds and never turns it back.
    if (engine::Text* t = endTimeLab.get()) t->color = engine::Color::white();
}

void GamePanel::Show() {
    UIItemBase::Show();
    if (engine::Text* t = endTimeLab.get()) t->gameObject()->SetActive(true);
    if (engine::GameObject* c = ClockWiseGO.get()) c->SetActive(true);
    DataManager* dm = DataManager::Instance();
    GameManager* gm = GameManager::Instance();
    totalTime = gm->LevelType == LevelType::Award ? dm->AwardLevelTime : dm->LevelTime;
    // A remainder near zero counts as used up and gets the full time. 12.5 seconds given back by
    // OverLevelTime before this call are kept.
    if (std::fabs(levelTime) < 0.2f) levelTime = totalTime;
    shownSecond_ = -1;
    isTimer = true;
}

void GamePanel::FixedUpdate() {
    if (!isTimer) return;
    if (levelTime > 0) {
        const int s = static_cast<int>(std::ceil(levelTime));
        // levelTimeAudio holds the second already sounded, so 9.98 and 9.96, both rounded up to
        // 10, play the sound once.
        if (s <= 10 && s != levelTimeAudio) {
            levelTimeAudio = s;
            if (AudioManager* audio = AudioManager::Instance()) audio->PlayCountDown();
        }
        levelTime -= engine::Time::fixedDeltaTime();
        if (engine::Text* t = endTimeLab.get()) {
            // Taken after the subtraction: a last step down to -0.01 still rounds up to 0 and
            // shows as 00.
            const int shown = static_cast<int>(std::ceil(levelTime));
            if (shown != shownSecond_) {
                shownSecond_ = shown;
                std::string n = std::to_string(shown);
                if (n.size() < 2) n.insert(0, 2 - n.size(), '0');
                t->text = "0: " + n;
            }
            if (levelTime < 10) t->color = engine::Color::red();
        }
    } else {
        // Stopped before the message goes out, so the next step cannot send it again.
        isTimer = false;
        levelTime = 0;
        EventUtil::SendMessage(GameEventType::EndGame);
    }
    if (engine::Image* clock = clockWise.get()) clock->fillAmount = totalTime > 0 ? levelTime / totalTime : 0;
}

void GamePanel::GameEnd(const EventArg&) {
    endTime = levelTime;
    isTimer = false;
    levelTime = 0;
}

void GamePanel::OverLevelTime(bool isContinue) {
    if (isContinue) levelTime = endTime;
    else levelTime += DataManager::Instance()->AdLevelTime;
}

void GamePanel::SetPeopleTotalNum(int total) {
    pointList.clear();
    engine::GridLayoutGroup* grid = caughtNumGrid.get();
    if (!grid) return;
    // Every old marker goes, also while the display is hidden (RemoveChild would find none of them then and
    // the markers of each match would pile up under the clock).
    for (engine::Transform* old : grid->transform()->children()) {
        // Hidden at once because destruction waits for the end of the frame.
        old->gameObject()->SetActive(false);
        engine::Destroy(old->gameObject());
    }
    engine::GameObject* pfb = PrefabsManager::Instance()->peoplePointPfb.get();
    if (!pfb) return;
    for (int i = 0; i < total; ++i) {
        engine::GameObject* point = engine::Instantiate(pfb, grid->transform());
        if (engine::Image* img = point->GetComponentInChildren<engine::Image>(true)) pointList.emplace_back(img);
    }
}

void GamePanel::UpdateCaughtInfo(int num, bool isSeeker) {
    for (size_t i = 0; i < pointList.size(); ++i) {
        engine::Image* img = pointList[i].get();
        if (!img) continue;
        // With num 2 and five markers, 0 and 1 are filled and the others become empty.
        if (static_cast<int>(i) >= num) img->sprite = emptySprite;
        else img->sprite = isSeeker ? seekerSprite : peopleSprite;
    }
}

}  // namespace Tamblewick
