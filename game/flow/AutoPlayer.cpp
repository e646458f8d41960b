#include "game/flow/AutoPlayer.h"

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
#include "game/core/DataManager.h"
#include "game/core/EventUtil.h"
#include "game/core/LevelDataResultEntity.h"
#include "game/flow/GameManager.h"
#include "game/flow/MainPanel.h"
#include "game/flow/UIManager.h"
#include "game/match/LevelController.h"
#include "game/screens/BossPanel.h"
#include "game/screens/BoxAwardPanel.h"
#include "game/screens/LosePanel.h"
#include "game/screens/ResultPanel.h"
#include "game/screens/SkinAwardPanel.h"
#include "game/screens/TurntabelPanel.h"
#include "game/screens/WinPanel.h"

namespace Tamblewick {

ENGINE_COMPONENT(AutoPlayer) { type.Field("thinkTime", &AutoPlayer::thinkTime); }

namespace {
constexpr int kPointer = 7;
constexpr int kStick = 8;
const engine::Key kKeys[4] = {engine::Key::W, engine::Key::A, engine::Key::S, engine::Key::D};

bool Shown(engine::GameObject* go) { return go && go->activeInHierarchy(); }
template <class P>
bool Shown(const engine::Ref<P>& p) {
    return p && p->gameObject()->activeInHierarchy();
}
bool Chance(float p) { return engine::Random::value() < p; }
const char* TypeName(LevelType t) { return t == LevelType::Boss ? "boss" : t == LevelType::Award ? "award" : "normal"; }
}  // namespace

void AutoPlayer::Awake() {}

void AutoPlayer::OnEnable() {
    EventUtil::AddListener(GameEventType::EndGame, EventHandler::Bind(this, &AutoPlayer::OnEndGame));
    EventUtil::AddListener(GameEventType::StartGame, EventHandler::Bind(this, &AutoPlayer::OnStartGame));
}

void AutoPlayer::OnDisable() {
    EventUtil::RemoveListener(GameEventType::EndGame, EventHandler::Bind(this, &AutoPlayer::OnEndGame));
    EventUtil::RemoveListener(GameEventType::StartGame, EventHandler::Bind(this, &AutoPlayer::OnStartGame));
    ReleaseKeys();
}

void AutoPlayer::OnStartGame(const EventArg&) { playing_ = true; }

void AutoPlayer::OnEndGame(const EventArg&) {
    if (!playing_) return;  // one line per end, however many EndGame messages it raised
    playing_ = false;
    ReleaseKeys();
    ++matches_;
    std::string what = "result=";
    if (LevelController* level = GameManager::Instance()->CurLevelCtrl())
        if (const auto& r = level->LevelDataResultEntity()) {
            what += r->IsWin ? "win" : "lose";
            what += " caught=" + std::to_string(r->CaughtNum) + "/" + std::to_string(r->TotalNum);
            const LevelType type = GameManager::Instance()->LevelType;
            if (r->IsWin && type == LevelType::Boss) ++bossWon_;
            if (type == LevelType::Award) ++awardPlayed_;
        }
    Report(what);
    wait_ = thinkTime + 1.0f;  // the end screen animates in
}

void AutoPlayer::Report(const std::string& what) {
    DataManager* dm = engine::SceneSingleton<DataManager>::Find();
    if (!dm) return;
    gold_ = dm->PlayerData.Gold;
    keys_ = dm->PlayerData.Key;
    level_ = dm->PlayerData.Level;
    std::printf("autoplay: match=%d level=%d type=%s side=%s %s gold+=%d keys+=%d\n", matches_, level_,
                TypeName(GameManager::Instance()->LevelType), lastSide_.c_str(), what.c_str(), gold_ - lastGold_,
                keys_ - lastKeys_);
    std::fflush(stdout);
    lastGold_ = gold_;
    lastKeys_ = keys_;
}

void AutoPlayer::OnDestroy() {
    ReleaseKeys();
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

void AutoPlayer::ReleaseKeys(bool stickToo) {
    if (stickToo && stickHeld_) {
        engine::Input::SimulatePointer(kStick, stickAt_, false);
        stickHeld_ = false;
    }
    for (int i = 0; i < 4; ++i)
        if (heldKeys_ & (1 << i)) engine::Input::SimulateKey(kKeys[i], false);
    heldKeys_ = 0;
}

void AutoPlayer::Update() {
    // Keep the profile figures for the last line (the data manager may be gone by then).
    if (DataManager* dm = engine::SceneSingleton<DataManager>::Find()) {
        if (!haveProfile_) {
            lastGold_ = dm->PlayerData.Gold;
            lastKeys_ = dm->PlayerData.Key;
            haveProfile_ = true;
            std::printf("autoplay: start level=%d gold=%d keys=%d\n", dm->PlayerData.Level, lastGold_, lastKeys_);
            std::fflush(stdout);
        }
        gold_ = dm->PlayerData.Gold;
        keys_ = dm->PlayerData.Key;
        level_ = dm->PlayerData.Level;
    }
    if (pressed_) {
        engine::Input::SimulatePointer(kPointer, pressAt_, false);
        pressed_ = false;
        return;
    }
    // The drag follows a frame after the press.
    if (stickHeld_ && !stickMoved_) {
        engine::Input::SimulatePointer(kStick, stickAt_, true);
        stickMoved_ = true;
    } else if (playing_) {
        Move();
    }
    wait_ -= engine::Time::deltaTime();
    if (wait_ > 0) return;
    Decide();
}

void AutoPlayer::Move() {
    moveTime_ -= engine::Time::deltaTime();
    if (moveTime_ > 0) return;
    moveTime_ = engine::Random::Range(0.6f, 2.0f);
    const float angle = engine::Random::Range(0.0f, 6.2831853f);
    const float pick = engine::Random::value();
    if (pick < 0.7f) {
        // A thumb on the stick's ring, dragged towards the direction; it stays down between turns.
        ReleaseKeys(false);
        engine::Vector2 home{engine::Screen::width() * 0.5f, engine::Screen::height() * 0.2f};
        float reach = engine::Screen::height() * 0.06f;
        if (UIManager* ui = UIManager::Instance(); ui && ui->variableJoystick)
            if (engine::RectTransform* ring = ui->variableJoystick->background.get()) {
                const engine::Rect r = ring->screenRect();
                home = r.center();
                reach = r.width * 0.45f;
            }
        if (!stickHeld_) {
            engine::Input::SimulatePointer(kStick, home, true);
            stickHeld_ = true;
        }
        stickAt_ = {home.x + std::cos(angle) * reach, home.y + std::sin(angle) * reach};
        stickMoved_ = false;
        return;
    }
    ReleaseKeys();
    if (pick < 0.75f) return;  // standing still a moment
    // The keyboard: one or two neighbouring keys.
    const int first = static_cast<int>(angle / 1.5707964f) % 4;
    heldKeys_ = 1 << first;
    if (Chance(0.5f)) heldKeys_ |= 1 << ((first + 1) % 4);
    for (int i = 0; i < 4; ++i)
        if (heldKeys_ & (1 << i)) engine::Input::SimulateKey(kKeys[i], true);
}

void AutoPlayer::Decide() {
    UIManager* ui = UIManager::Instance();
    GameManager* gm = GameManager::Instance();
    if (!ui || !gm) return;
    // Pop-ups first, as they sit on top.
    if (Shown(ui->bossPanel) && Tap(ui->bossPanel->BtnObj.get())) return;
    if (Shown(ui->boxAwardPanel) && Tap(ui->boxAwardPanel->closeBtn.get())) return;
    if (Shown(ui->SkinAwardPanel) && Tap(ui->SkinAwardPanel->closeBtn.get())) return;
    if (Shown(ui->DisableMask.get())) return;  // the skin bar is filling
    if (ResultPanel* result = ui->resultPanel.get(); result && Shown(ui->resultPanel)) {
        if (TurntabelPanel* wheel = result->TurntabelPanel.get(); wheel && Shown(result->TurntabelPanel)) {
            Tap(wheel->nextBtn.get());
            return;
        }
        LevelController* level = gm->CurLevelCtrl();
        const auto* r = level ? level->LevelDataResultEntity().get() : nullptr;
        if (!r) return;
        if (r->IsWin) {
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
            lastSide_ = planPower_ == 1 ? "hider+through" : "hider+invisible";
            Tap(planPower_ == 1 ? menu->throughBtn.get() : menu->invisibleBtn.get());
            return;
        }
        lastSide_ = std::string(planSeeker_ ? "seeker" : "hider") + (menu->isTwoSeeker ? "x2" : "x1");
        Tap(planSeeker_ ? menu->seekerBtn.get() : menu->hiderBtn.get());
        return;
    }
    if (gm->LevelType != LevelType::Normal && !playing_) lastSide_ = "hiderx1";
}

}  // namespace Tamblewick
