#include "game/flow/AutoPlayer.h"

#include <chrono>
#include <cmath>
#include <cstdio>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SceneSingleton.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "game/characters/PlayerContrller.h"
#include "game/core/DataManager.h"
#include "game/core/EventUtil.h"
#include "game/core/LevelDataResultEntity.h"
#include "game/flow/CommandLineMatch.h"
#include "game/flow/GameManager.h"
#include "game/flow/MainPanel.h"
#include "game/flow/PlayerInputBot.h"
#include "game/flow/UIManager.h"
#include "game/match/LevelController.h"
#include "game/screens/BossPanel.h"
#include "game/screens/BoxAwardItem.h"
#include "game/screens/BoxAwardPanel.h"
#include "game/screens/LosePanel.h"
#include "game/screens/ResultPanel.h"
#include "game/screens/SkinAwardPanel.h"
#include "game/screens/TipsPanel.h"
#include "game/screens/TurntabelPanel.h"
#include "game/screens/WinPanel.h"

namespace Tamblewick {

ENGINE_COMPONENT(AutoPlayer) { type.Field("thinkTime", &AutoPlayer::thinkTime); }

namespace {
constexpr int kPointer = 7;

bool Shown(engine::GameObject* go) { return go && go->activeInHierarchy(); }
template <class P>
bool Shown(const engine::Ref<P>& p) {
    return p && p->gameObject()->activeInHierarchy();
}
bool Chance(float p) { return engine::Random::value() < p; }
}  // namespace

void AutoPlayer::Awake() {}

void AutoPlayer::OnEnable() {
    EventUtil::AddListener(GameEventType::EndGame, EventHandler::Bind(this, &AutoPlayer::OnEndGame));
    EventUtil::AddListener(GameEventType::StartGame, EventHandler::Bind(this, &AutoPlayer::OnStartGame));
    EventUtil::AddListener(GameEventType::Prepare, EventHandler::Bind(this, &AutoPlayer::OnPrepare));
}

void AutoPlayer::OnDisable() {
    EventUtil::RemoveListener(GameEventType::EndGame, EventHandler::Bind(this, &AutoPlayer::OnEndGame));
    EventUtil::RemoveListener(GameEventType::StartGame, EventHandler::Bind(this, &AutoPlayer::OnStartGame));
    EventUtil::RemoveListener(GameEventType::Prepare, EventHandler::Bind(this, &AutoPlayer::OnPrepare));
}

void AutoPlayer::OnPrepare(const EventArg&) {
    Report("between", nullptr);
    playTime_ = matchTime_ = 0;
    doubleTried_ = false;
    secondChances_ = 0;
    wallStart_ = std::chrono::steady_clock::now();
    LevelController* level = GameManager::Instance()->CurLevelCtrl();
    PlayerContrller* player = level ? level->PlayerContrller() : nullptr;
    if (player && !player->GetComponent<PlayerInputBot>())
        player->gameObject()->AddComponent<PlayerInputBot>()->useScreenStick = true;
}

void AutoPlayer::OnStartGame(const EventArg&) { playing_ = true; }

void AutoPlayer::OnEndGame(const EventArg&) {
    if (!playing_) return;  // one line per end, however many EndGame messages it raised
    playing_ = false;
    ++matches_;
    GameManager* gm = GameManager::Instance();
    LevelController* level = gm->CurLevelCtrl();
    const LevelDataResultEntity* r = level ? level->LevelDataResultEntity().get() : nullptr;
    if (r && r->IsWin && gm->LevelType == LevelType::Boss) ++bossWon_;
    if (gm->LevelType == LevelType::Award) ++awardPlayed_;
    Report("match", level);
    wait_ = thinkTime + 1.0f;  // the end screen animates in
}

void AutoPlayer::Report(const char* what, LevelController* level) {
    DataManager* dm = engine::SceneSingleton<DataManager>::Find();
    if (!dm) return;
    gold_ = dm->PlayerData.Gold;
    keys_ = dm->PlayerData.Key;
    level_ = dm->PlayerData.Level;
    const int gold = gold_ - lastGold_, keys = keys_ - lastKeys_;
    const LevelDataResultEntity* r = level ? level->LevelDataResultEntity().get() : nullptr;
    if (r) {
        // The seekers-and-match line: gold and keys banked since the last line (this match's).
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
        std::puts(CommandLineMatch::MatchLine(level->levelCfg().Order, GameManager::Instance()->LevelType, *r,
                                              level->SeekerNum(), gold, keys, playTime_,
                                              wall > 0 ? matchTime_ / wall : 0)
                      .c_str());
    } else if (gold != 0 || keys != 0) {
        // Rewards between matches: double gold, the chest, the wheel.
        std::printf("autoplay: %s gold+=%d keys+=%d\n", what, gold, keys);
    }
    std::fflush(stdout);
    lastGold_ = gold_;
    lastKeys_ = keys_;
}

void AutoPlayer::OnDestroy() {
    if (pressed_) engine::Input::SimulatePointer(kPointer, pressAt_, false);
    std::printf("autoplay: done matches=%d boss-won=%d award=%d level=%d gold=%d keys=%d gold+=%d keys+=%d\n", matches_,
                bossWon_, awardPlayed_, level_, gold_, keys_, gold_ - lastGold_, keys_ - lastKeys_);
    std::fflush(stdout);
}

bool AutoPlayer::Tap(engine::Button* button) {
    if (!button || !button->gameObject()->activeInHierarchy() || !button->IsInteractable()) return false;
    auto* r = dynamic_cast<engine::RectTransform*>(button->transform());
    if (!r) return false;
    pressAt_ = r->screenRect().center();
    engine::Input::SimulatePointer(kPointer, pressAt_, true);
    pressed_ = true;
    wait_ = thinkTime;
    return true;
}

bool AutoPlayer::TapObject(engine::GameObject* go) { return go && Tap(go->GetComponent<engine::Button>()); }

void AutoPlayer::Update() {
    DataManager* dm = engine::SceneSingleton<DataManager>::Find();
    if (dm && !haveProfile_) {
        lastGold_ = gold_ = dm->PlayerData.Gold;
        lastKeys_ = keys_ = dm->PlayerData.Key;
        level_ = dm->PlayerData.Level;
        haveProfile_ = true;
        std::printf("autoplay: start level=%d gold=%d keys=%d\n", level_, lastGold_, lastKeys_);
        std::fflush(stdout);
    }
    // Keep the profile figures for the last line (the data manager may be gone by then).
    if (dm) {
        gold_ = dm->PlayerData.Gold;
        keys_ = dm->PlayerData.Key;
        level_ = dm->PlayerData.Level;
    }
    if (playing_) playTime_ += engine::Time::deltaTime();
    matchTime_ += engine::Time::deltaTime();
    if (pressed_) {
        engine::Input::SimulatePointer(kPointer, pressAt_, false);
        pressed_ = false;
        return;
    }
    wait_ -= engine::Time::deltaTime();
    if (wait_ > 0) return;
    Decide();
}

void AutoPlayer::Decide() {
    UIManager* ui = UIManager::Instance();
    GameManager* gm = GameManager::Instance();
    if (!ui || !gm) return;
    // Pop-ups first, as they sit on top.
    if (Shown(ui->TipsPanel) && Tap(ui->TipsPanel->closeBtn.get())) return;
    if (Shown(ui->bossPanel) && TapObject(ui->bossPanel->BtnObj.get())) return;
    if (BoxAwardPanel* chest = ui->boxAwardPanel.get(); chest && Shown(ui->boxAwardPanel)) {
        // Spend the keys on the boxes that still open, then close.
        for (const auto& box : chest->Boxes())
            if (DataManager::Instance()->GetKeyNum() > 0 && box && Tap(box->btn.get())) return;
        for (const auto& close : chest->closeBtns)
            if (Tap(close.get())) return;
        return;
    }
    if (Shown(ui->SkinAwardPanel) && Tap(ui->SkinAwardPanel->closeBtn.get())) return;
    if (Shown(ui->DisableMask.get())) return;  // the skin bar is filling
    if (ResultPanel* result = ui->resultPanel.get(); result && Shown(ui->resultPanel)) {
        if (TurntabelPanel* wheel = result->TurntabelPanel.get(); wheel && Shown(result->TurntabelPanel)) {
            if (!wheel->IsSpinning()) Tap(wheel->closeBtn.get());
            return;
        }
        LevelController* level = gm->CurLevelCtrl();
        const auto* r = level ? level->LevelDataResultEntity().get() : nullptr;
        if (!r) return;
        if (r->IsWin) {
            // Now and then the double gold first.
            if (WinPanel* win = result->winPanel.get(); win && !doubleTried_) {
                doubleTried_ = true;
                if (Chance(0.3f) && TapObject(win->doubleBtn.get())) return;
            }
            if (Chance(0.15f) ? TapObject(result->PlayAgainBtnGO.get()) : Tap(result->nextLevelBtn.get())) return;
            TapObject(result->PlayAgainBtnGO.get());
            return;
        }
        // A second chance now and then (once a match), else skip or play again.
        if (secondChances_ < 1 && Chance(0.35f)) {
            const bool tapped = r->IsSeeker ? TapObject(result->seekerAdBtn.get())
                                            : (result->losePanel && Tap(result->losePanel->hideBtn.get()));
            if (tapped) {
                ++secondChances_;
                return;
            }
        }
        if (Chance(0.6f) && result->losePanel && Tap(result->losePanel->skipBtn.get())) return;
        TapObject(result->PlayAgainBtnGO.get());
        return;
    }
    if (MainPanel* menu = ui->mainPanel.get(); menu && Shown(ui->mainPanel)) {
        LevelController* level = gm->CurLevelCtrl();
        if (!level || !level->aStarReady()) return;
        secondChances_ = 0;
        doubleTried_ = false;
        if (!menuPlanned_) {
            menuPlanned_ = true;
            planPower_ = Chance(0.08f) ? engine::Random::Range(1, 3) : 0;
            planSeeker_ = Chance(0.4f);
            planTwo_ = Chance(0.4f);
        }
        // Two seekers need the two-seeker tab first.
        if (planPower_ == 0 && planTwo_ != menu->isTwoSeeker && menu->SeekersBtnImagess.size() == 2) {
            engine::Image* tab = menu->SeekersBtnImagess[planTwo_ ? 1 : 0].get();
            if (tab && TapObject(tab->gameObject())) return;
        }
        menuPlanned_ = false;
        if (planPower_ != 0) {
            Tap(planPower_ == 1 ? menu->throughBtn.get() : menu->invisibleBtn.get());
            return;
        }
        Tap(planSeeker_ ? menu->seekerBtn.get() : menu->hiderBtn.get());
        return;
    }
}

}  // namespace Tamblewick
