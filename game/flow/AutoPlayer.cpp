/*
 * Plays the game unattended through simulated input: pointer taps on the visible controls and a
 * thumb on the stick, with printed lines telling what each step earned. Update runs every frame;
 * it keeps the figures, steers a detour to the level's key, releases the last tap, and calls
 * Decide once the waiting time is over. Decide looks for the topmost screen and makes at most one
 * tap. Act holds back an action's text until Flush hands it to Report, which adds the gold and
 * keys gained since the previous report. The Prepare, StartGame and EndGame events reset and close
 * the per-match figures.
 */
#include "game/flow/AutoPlayer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SceneSingleton.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/nav/Path.h"
#include "engine/nav/PathRequester.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UISystem.h"
#include "game/characters/PetController.h"
#include "game/characters/PlayerContrller.h"
#include "game/characters/SkinController.h"
#include "game/core/DataManager.h"
#include "game/core/EventUtil.h"
#include "game/core/LevelDataResultEntity.h"
#include "game/flow/CommandLineMatch.h"
#include "game/flow/GameManager.h"
#include "game/flow/MainPanel.h"
#include "game/flow/PlayerInputBot.h"
#include "game/flow/UIManager.h"
#include "game/match/ItemObj.h"
#include "game/match/LevelController.h"
#include "game/screens/BossPanel.h"
#include "game/screens/BoxAwardItem.h"
#include "game/screens/BoxAwardPanel.h"
#include "game/screens/LosePanel.h"
#include "game/screens/PetBuyItem.h"
#include "game/screens/PetListPanel.h"
#include "game/screens/ResultPanel.h"
#include "game/screens/RoleBuyItem.h"
#include "game/screens/RoleListPanel.h"
#include "game/screens/SettingPanel.h"
#include "game/screens/SkinAwardPanel.h"
#include "game/screens/TipsPanel.h"
#include "game/screens/TurnAwardItem.h"
#include "game/screens/TurntabelPanel.h"
#include "game/screens/WinPanel.h"

namespace Tamblewick {

ENGINE_COMPONENT(AutoPlayer) { type.Field("thinkTime", &AutoPlayer::thinkTime); }

namespace {
// Press and release must carry the same pointer number, or the release would not end the press.
constexpr int kPointer = 7;
constexpr float kKeyRunTime = 15;  // a key not reached by then is given up [s]
constexpr float kKeyReplan = 1;    // [s]
// Distance on the floor plane at which KeyRun counts a path corner as passed and aims for the
// next.
constexpr float kCornerReached = 0.8f;

// Tests the whole parent chain, so a panel that is active itself but sits under a hidden parent
// counts as not shown. Null counts as not shown too.
bool Shown(engine::GameObject* go) { return go && go->activeInHierarchy(); }
template <class P>
bool Shown(const engine::Ref<P>& p) {
    return p && p->gameObject()->activeInHierarchy();
}
bool Chance(float p) { return engine::Random::value() < p; }
}  // namespace

// The requester sits on this object, so the key run can ask for paths without touching components
// of the player.
void AutoPlayer::Awake() { keyPath_ = gameObject()->AddComponent<engine::PathRequester>(); }

void AutoPlayer::OnEnable() {
    EventUtil::AddListener(GameEventType::EndGame, EventHandler::Bind(this, &AutoPlayer::OnEndGame));
    EventUtil::AddListener(GameEventType::StartGame, EventHandler::Bind(this, &AutoPlayer::OnStartGame));
    EventUtil::AddListener(GameEventType::Prepare, EventHandler::Bind(this, &AutoPlayer::OnPrepare));
}

void AutoPlayer::OnDisable() {
    // Each removal binds the same object and method as its counterpart in OnEnable. A listener
    // added there needs its twin here, or it would stay registered for a disabled component.
    EventUtil::RemoveListener(GameEventType::EndGame, EventHandler::Bind(this, &AutoPlayer::OnEndGame));
    EventUtil::RemoveListener(GameEventType::StartGame, EventHandler::Bind(this, &AutoPlayer::OnStartGame));
    EventUtil::RemoveListener(GameEventType::Prepare, EventHandler::Bind(this, &AutoPlayer::OnPrepare));
}

void AutoPlayer::OnPrepare(const EventArg&) {
    // Both calls come before the resets. Flush prints the last action with its gain, and the
    // report then books whatever else changed between matches, so the coming match line starts
    // from a fresh baseline.
    Flush();
    Report("between", nullptr);
    playTime_ = matchTime_ = 0;
    doubleTried_ = false;
    secondChances_ = 0;
    keyTried_ = false;
    if (keyRun_) EndKeyRun(false);
    // Started together with the zeroed matchTime_, so that the match line can divide game seconds
    // by real seconds over the same stretch.
    wallStart_ = std::chrono::steady_clock::now();
    LevelController* level = GameManager::Instance()->CurLevelCtrl();
    // The bot is added when the player has none, so a further Prepare with the same character does
    // not stack a second one.
    PlayerContrller* player = level ? level->PlayerContrller() : nullptr;
    if (player && !player->GetComponent<PlayerInputBot>())
        player->gameObject()->AddComponent<PlayerInputBot>()->useScreenStick = true;
    PrintWearing();
}

void AutoPlayer::PrintWearing() {
    // Read off the character and the pet in play, not off the profile.
    GameManager* gm = GameManager::Instance();
    LevelController* level = gm->CurLevelCtrl();
    PlayerContrller* player = level ? level->PlayerContrller() : nullptr;
    if (!player) return;
    std::string material = "none", parts;
    if (auto* mesh = player->gameObject()->GetComponentInChildren<engine::SkinnedMeshRenderer>(true))
        if (auto m = mesh->material()) material = m->name;
    if (SkinController* skin = player->GetComponent<SkinController>())
        for (const auto& part : skin->PartObjects())
            if (engine::GameObject* go = part.get()) parts += (parts.empty() ? "" : ",") + go->name;
    std::string pet = "none";
    PetController* pc = gm->PetController.get();
    bool follows = false;
    if (pc) {
        // The first active child gives the model name; inactive children are passed over.
        engine::Transform* t = pc->transform();
        for (int i = 0; i < t->childCount(); ++i)
            if (engine::GameObject* go = t->GetChild(i)->gameObject(); go->activeSelf()) {
                pet = go->name;
                break;
            }
        follows = pc->PlayerTrans() == player->transform();
    }
    // From here on the method also restarts the pet statistics that Update gathers and OnEndGame
    // prints. Seeding petLast_ with the present position keeps the first frame from counting a
    // jump from an old one.
    petTrans_ = pc ? pc->transform() : nullptr;
    playerTrans_ = player->transform();
    if (pc) petLast_ = pc->transform()->position();
    petTravel_ = 0;
    petFrames_ = petNear_ = 0;
    std::printf("autoplay: wearing skin=%d material=%s parts=%s pet=%d pet-model=%s pet-follows=%d\n",
                DataManager::Instance()->PlayerData.SkinId, material.c_str(), parts.empty() ? "none" : parts.c_str(),
                DataManager::Instance()->PlayerData.PetId, pet.c_str(), follows ? 1 : 0);
    std::fflush(stdout);
}

void AutoPlayer::OnStartGame(const EventArg&) { playing_ = true; }

void AutoPlayer::OnEndGame(const EventArg&) {
    if (!playing_) return;  // one line per end, however many EndGame messages it raised
    playing_ = false;
    if (keyRun_) EndKeyRun(false);
    ++matches_;
    GameManager* gm = GameManager::Instance();
    LevelController* level = gm->CurLevelCtrl();
    const LevelDataResultEntity* r = level ? level->LevelDataResultEntity().get() : nullptr;
    if (r && r->IsWin && gm->LevelType == LevelType::Boss) ++bossWon_;
    if (gm->LevelType == LevelType::Award) ++awardPlayed_;
    // A pending action gets its own line first, so its gain is not mixed into the match's. Without
    // a level or a result, Report falls back to the short form and prints it only if gold or keys
    // changed.
    Flush();
    Report("match", level);
    if (petTrans_ && petFrames_ > 0) {
        // The near figure is a share of frames: 90 frames close to the player out of 120 print as
        // 0.75. The test for petFrames_ above keeps the division from having a zero divisor.
        std::printf("autoplay: pet travel=%.1f near=%.2f\n", petTravel_,
                    static_cast<double>(petNear_) / static_cast<double>(petFrames_));
        std::fflush(stdout);
    }
    wheelAdTried_ = skinAwardSeen_ = false;
    wait_ = thinkTime + 1.0f;  // the end screen animates in
}

// The text is stored rather than printed because the tap has only been pressed at this point; what
// it earns shows up in the profile later.
void AutoPlayer::Act(std::string what) {
    Flush();
    pending_ = std::move(what);
}

void AutoPlayer::Flush() {
    if (pending_.empty()) return;
    // Taken out of pending_ and cleared before reporting, so an action is printed once. The
    // explicit clear is needed because a moved-from string has no guaranteed content.
    std::string what = std::move(pending_);
    pending_.clear();
    // A setting's line tells what the profile now holds.
    if (what.rfind("setting ", 0) == 0) {
        const PlayerDataEntity& p = DataManager::Instance()->PlayerData;
        char values[64];
        std::snprintf(values, sizeof values, " volume=%g joystick=%.3f", static_cast<double>(p.Volume),
                      static_cast<double>(p.JoystickSize));
        what += values;
    }
    Report(what.c_str(), nullptr, true);
}

void AutoPlayer::Report(const char* what, LevelController* level, bool force) {
    DataManager* dm = engine::SceneSingleton<DataManager>::Find();
    // Flush also runs from OnDestroy, when the data manager may be gone. The baselines then stay
    // as they were.
    if (!dm) return;
    gold_ = dm->PlayerData.Gold;
    keys_ = dm->PlayerData.Key;
    level_ = dm->PlayerData.Level;
    // Gains are differences from the last reported state: with lastGold_ at 100 and 250 in the
    // profile, the line says 150 and the baseline becomes 250. A line is suppressed only when both
    // differences are zero, so skipping it loses nothing.
    const int gold = gold_ - lastGold_, keys = keys_ - lastKeys_;
    const LevelDataResultEntity* r = level ? level->LevelDataResultEntity().get() : nullptr;
    if (r) {
        // The seekers-and-match line: gold and keys banked since the last line (this match's).
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
        // The last argument is the speed of play: 120 game seconds in 10 real seconds give 12. A
        // wall time of zero gives 0 instead of a division by zero.
        std::puts(CommandLineMatch::MatchLine(level->levelCfg().Order, GameManager::Instance()->LevelType, *r,
                                              level->SeekerNum(), gold, keys, playTime_,
                                              wall > 0 ? matchTime_ / wall : 0)
                      .c_str());
    } else if (force || gold != 0 || keys != 0) {
        // Actions and rewards between matches: double gold, the chest, the wheel, the shops.
        std::printf("autoplay: %s gold+=%d keys+=%d\n", what, gold, keys);
    }
    std::fflush(stdout);
    lastGold_ = gold_;
    lastKeys_ = keys_;
}

void AutoPlayer::OnDestroy() {
    Flush();
    // Lets go of whatever is still held, so neither the pointer nor the stick stays pressed after
    // this object is gone.
    if (pressed_) engine::Input::SimulatePointer(kPointer, pressAt_, false);
    thumb_.Release();
    // Uses the figures Update kept. The two gains at the end cover what came after the last
    // report, not the whole session.
    std::printf("autoplay: done matches=%d boss-won=%d award=%d level=%d gold=%d keys=%d gold+=%d keys+=%d\n", matches_,
                bossWon_, awardPlayed_, level_, gold_, keys_, gold_ - lastGold_, keys_ - lastKeys_);
    std::fflush(stdout);
}

// Runs every frame and works in two phases. While no run is on, it looks once per match for an
// active key and takes the stick from the bot; during a run it steers along a path until the key
// is gone, time is up or the player can no longer move.
void AutoPlayer::KeyRun() {
    GameManager* gm = GameManager::Instance();
    LevelController* level = gm ? gm->CurLevelCtrl() : nullptr;
    PlayerContrller* player = level ? level->PlayerContrller() : nullptr;
    if (!player) return;
    const LevelGameState state = level->GameState();
    // A hider may already walk during Prepare, while a seeker has to wait for Playing.
    const bool moving =
        state == LevelGameState::Playing || (state == LevelGameState::Prepare && !level->PlayerIsSeeker());
    if (!keyRun_) {
        if (keyTried_ || !moving) return;
        // Set before the search, so a level without a key is not searched again on every frame.
        keyTried_ = true;
        // Once a match: the level's key, when it has one.
        key_ = nullptr;
        if (engine::Transform* keys = level->transform()->Find("KeyObjs"))
            for (int i = 0; i < keys->childCount() && !key_; ++i) {
                engine::Transform* t = keys->GetChild(i);
                ItemObj* item = t->gameObject()->GetComponent<ItemObj>();
                if (item && item->ItemType == ItemType::Key && t->gameObject()->activeInHierarchy()) key_ = t;
            }
        if (!key_) return;
        keyRun_ = true;
        keyTime_ = keyReplan_ = 0;
        keyCorners_.clear();
        // The bot steers the stick as well, so it is switched off for the run; EndKeyRun switches
        // it back on.
        if (auto* bot = player->GetComponent<PlayerInputBot>()) bot->SetEnabled(false);
        return;
    }
    engine::Transform* key = key_.get();
    // Success means just that the key has vanished or gone inactive. This comes before the time
    // and caught checks, so a key that disappears on the final frame still counts as got.
    if (!key || !key->gameObject()->activeInHierarchy()) {
        EndKeyRun(true);
        return;
    }
    keyTime_ += engine::Time::deltaTime();
    if (!moving || keyTime_ > kKeyRunTime || player->RolePlayState() == RolePlayState::Caught) {
        EndKeyRun(false);
        return;
    }
    const engine::Vector3 pos = player->transform()->position();
    keyReplan_ -= engine::Time::deltaTime();
    // keyReplan_ starts at 0, so the first path is requested at once and later ones a second
    // apart. Until the callback delivers, the corner list is empty and the player heads straight
    // for the key.
    if (keyReplan_ <= 0 && keyPath_) {
        keyReplan_ = kKeyReplan;
        keyPath_->StartPath(pos, key->position(), [this](const engine::Path& p) {
            keyCorners_.assign(p.vectorPath.begin(), p.vectorPath.end());
            keyNext_ = 0;
        });
    }
    // Several corners can be passed in one frame, which also drops the start of a fresh path lying
    // under the player's feet. Height is ignored: a corner 0.5 away in x and 0.6 in z is about
    // 0.78 off and counts as reached.
    while (keyNext_ < keyCorners_.size()) {
        const engine::Vector3 c = keyCorners_[keyNext_];
        if (engine::Vector3(c.x - pos.x, 0, c.z - pos.z).magnitude() > kCornerReached) break;
        ++keyNext_;
    }
    // The last stretch goes straight for the key.
    const engine::Vector3 c = keyNext_ < keyCorners_.size() ? keyCorners_[keyNext_] : key->position();
    const engine::Vector3 d(c.x - pos.x, 0, c.z - pos.z);
    // Within 0.05 the direction would be mostly noise, and a zero length has none at all, so the
    // thumb is given zero instead.
    Thumb(d.magnitude() > 0.05f ? d.normalized() : engine::Vector3::zero());
}

// Shared by success, failure, a match ending and a new Prepare. keyTried_ stays set, so no second
// run starts in the same match; the argument affects only the printed line.
void AutoPlayer::EndKeyRun(bool got) {
    keyRun_ = false;
    Thumb(engine::Vector3::zero());
    // The path callback writes into this object's corner list, so an open request is cancelled
    // with the run.
    if (keyPath_) keyPath_->CancelCurrentPath();
    GameManager* gm = GameManager::Instance();
    LevelController* level = gm ? gm->CurLevelCtrl() : nullptr;
    if (PlayerContrller* player = level ? level->PlayerContrller() : nullptr)
        if (auto* bot = player->GetComponent<PlayerInputBot>()) bot->SetEnabled(true);
    std::printf("autoplay: key-run got=%d seconds=%.1f\n", got ? 1 : 0, static_cast<double>(keyTime_));
    std::fflush(stdout);
}

// With d = (0, 0, 1) the stick gets (1, 0), and with d = (-1, 0, 0) it gets (0, 1). When Steer
// answers false the thumb is lifted, so no earlier direction stays in force.
void AutoPlayer::Thumb(const engine::Vector3& d) {
    // As the player bot steers: the character maps right to +z and up to -x.
    if (!thumb_.Steer(engine::Vector2(d.z, -d.x))) thumb_.Release();
}

bool AutoPlayer::Tap(engine::Button* button) { return TapAt(button, 0.5f, 0.5f); }

// Presses at a point given as fractions of the target's screen rectangle: with x = 100, width =
// 200 and fx = 0.5 the press lands at x = 200. True means the press was sent, not that the control
// has acted on it; the release follows from Update. On false nothing has been pressed, so the
// caller can try another control.
bool AutoPlayer::TapAt(engine::Selectable* target, float fx, float fy) {
    if (!target || !target->gameObject()->activeInHierarchy() || !target->IsInteractable()) return false;
    auto* r = dynamic_cast<engine::RectTransform*>(target->transform());
    if (!r) return false;
    const engine::Rect rect = r->screenRect();
    const engine::Vector2 at{rect.x + rect.width * fx, rect.y + rect.height * fy};
    // Only what is on top at that point takes the tap: a control under a pop-up is out of reach.
    if (engine::UISystem::HandlerFor(engine::UISystem::Get().Raycast(at)) != target) return false;
    // Remembered because the release has to happen at the same point as the press.
    pressAt_ = at;
    engine::Input::SimulatePointer(kPointer, pressAt_, true);
    pressed_ = true;
    wait_ = thinkTime;
    return true;
}

bool AutoPlayer::TapObject(engine::GameObject* go) { return go && Tap(go->GetComponent<engine::Button>()); }

void AutoPlayer::Update() {
    DataManager* dm = engine::SceneSingleton<DataManager>::Find();
    // The first sight of the profile sets the baselines, so gold and keys owned before the session
    // are not reported as earned.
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
    if (playing_) {
        playTime_ += engine::Time::deltaTime();
        if (engine::Transform* pet = petTrans_.get(); pet && playerTrans_) {
            const engine::Vector3 p = pet->position();
            // Travel is summed frame by frame, so a pet walking back and forth adds up distance
            // even if it ends where it began.
            petTravel_ += (p - petLast_).magnitude();
            petLast_ = p;
            ++petFrames_;
            if ((p - playerTrans_->position()).magnitude() <= 3) ++petNear_;
        }
    }
    // Called before the tap handling below, which may return early; steering has to go on every
    // frame, also while a tap is held or the waiting time runs.
    KeyRun();
    // The wheel grants when its spin ends; one line per reward.
    if (UIManager* ui = UIManager::Instance(); ui && ui->resultPanel)
        if (TurntabelPanel* wheel = ui->resultPanel->TurntabelPanel.get();
            wheel && wheel->GrantCount() != wheelGrants_) {
            wheelGrants_ = wheel->GrantCount();
            // Prints the action that led to the spin before the reward, which keeps the lines in
            // order. The reward line is forced, as a slot may pay neither gold nor keys.
            Flush();
            const TurnAwardCfg* slot = wheel->SpinSlot();
            char what[96];
            std::snprintf(what, sizeof what, "wheel slot=%d type=%d value=%d", wheel->SpinIndex(),
                          slot ? slot->Type : -1, slot ? slot->Value : 0);
            Report(what, nullptr, true);
        }
    // Counts all game time since Prepare, whereas playTime_ above grows only between StartGame and
    // EndGame.
    matchTime_ += engine::Time::deltaTime();
    if (pressed_) {
        // The press made by TapAt ends on the following frame. Returning here leaves at least one
        // frame between this release and the next press.
        engine::Input::SimulatePointer(kPointer, pressAt_, false);
        pressed_ = false;
        return;
    }
    wait_ -= engine::Time::deltaTime();
    // wait_ stays at or below zero when Decide makes no tap, so Decide is then tried again on the
    // very next frame.
    if (wait_ > 0) return;
    Decide();
}

// The branches follow the stacking of the screens. From the skin offer down to the result screen,
// a visible one ends the call even if no tap succeeded, so nothing beneath it is tried before it
// closes.
void AutoPlayer::Decide() {
    Flush();
    UIManager* ui = UIManager::Instance();
    GameManager* gm = GameManager::Instance();
    if (!ui || !gm) return;
    DataManager* dm = DataManager::Instance();
    // Pop-ups first, as they sit on top (the skin offer over the chest).
    if (Shown(ui->TipsPanel) && Tap(ui->TipsPanel->closeBtn.get())) return;
    if (Shown(ui->bossPanel) && TapObject(ui->bossPanel->BtnObj.get())) return;
    if (SkinAwardPanel* award = ui->SkinAwardPanel.get(); award && Shown(ui->SkinAwardPanel)) {
        // The offer spins in; its buttons hold still once it has its full size.
        if (award->PanelRect && award->PanelRect->localScale().x < 0.999f) return;
        // Half the offers are taken for a video.
        if (!skinAwardSeen_) {
            // Marked before the chance is drawn. Decide may be called again next frame, and
            // drawing each time would turn one chance in two into near certainty. The other tried
            // flags work the same way.
            skinAwardSeen_ = true;
            if (Chance(0.5f) && Tap(award->adBtn.get())) {
                Act("skin-award skin=" + std::to_string(award->SkinId()) + " video=皮肤奖励");
                skinAwardSeen_ = false;
                return;
            }
        }
        if (Tap(award->closeBtn.get())) {
            Act("skin-award declined skin=" + std::to_string(award->SkinId()));
            skinAwardSeen_ = false;
        }
        return;
    }
    if (BoxAwardPanel* chest = ui->boxAwardPanel.get(); chest && Shown(ui->boxAwardPanel)) {
        // Spend the keys on the boxes that still open, then close.
        const auto& boxes = chest->Boxes();
        // One box per call. Tap stands last in the condition, so it presses only when the box can
        // open and a key is left; the next call sees the updated boxes and key count.
        for (size_t i = 0; i < boxes.size(); ++i)
            if (BoxAwardItem* box = boxes[i].get();
                box && box->CanOpen() && dm->GetKeyNum() > 0 && Tap(box->btn.get())) {
                Act("chest box=" + std::to_string(i) +
                    (box->awardIndex < 0 ? " skin=" + std::to_string(box->SkinId()) : ""));
                return;
            }
        // Out of keys with boxes left: now and then more keys for a video.
        const bool boxLeft = std::any_of(boxes.begin(), boxes.end(), [](const auto& b) { return b && b->CanOpen(); });
        if (boxLeft && !chestAdTried_) {
            chestAdTried_ = true;
            if (Chance(0.6f) && Tap(chest->adBtn.get())) {
                Act("chest more-keys");
                return;
            }
        }
        // The first close button that takes the tap is used. Clearing chestAdTried_ here allows
        // the next chest its own try for more keys.
        for (const auto& close : chest->closeBtns)
            if (Tap(close.get())) {
                chestAdTried_ = false;
                Act("chest close video=宝箱钥匙");
                return;
            }
        return;
    }
    auto* skins = dynamic_cast<RoleListPanel*>(ui->roleListPanel.get());
    auto* pets = dynamic_cast<PetListPanel*>(ui->PetListPanel.get());
    if ((skins && Shown(ui->roleListPanel)) || (pets && Shown(ui->PetListPanel))) {
        // The skin shop has precedence if both lists are visible. DecideShop tells which shop it
        // is in by whether its first pointer is null.
        DecideShop(Shown(ui->roleListPanel) ? skins : nullptr, Shown(ui->roleListPanel) ? nullptr : pets);
        return;
    }
    if (auto* settings = dynamic_cast<SettingPanel*>(ui->SettingPanel.get()); settings && Shown(ui->SettingPanel)) {
        DecideSettings(*settings);
        return;
    }
    if (Shown(ui->DisableMask.get())) return;  // the skin bar is filling
    if (ResultPanel* result = ui->resultPanel.get(); result && Shown(ui->resultPanel)) {
        if (TurntabelPanel* wheel = result->TurntabelPanel.get(); wheel && Shown(result->TurntabelPanel)) {
            if (wheel->IsSpinning()) return;
            // Now and then the extra spin for a video, once a wheel.
            if (!wheelAdTried_ && Shown(wheel->AdBtn.get())) {
                // Reset when a match ends, so the next wheel may be offered the extra spin again.
                wheelAdTried_ = true;
                if (Chance(0.5f) && TapObject(wheel->AdBtn.get())) {
                    Act("wheel extra-spin video=转盘购买");
                    return;
                }
            }
            Tap(wheel->closeBtn.get());
            return;
        }
        LevelController* level = gm->CurLevelCtrl();
        const auto* r = level ? level->LevelDataResultEntity().get() : nullptr;
        if (!r) return;
        if (r->IsWin) {
            // Now and then the double gold first.
            if (WinPanel* win = result->winPanel.get(); win && !doubleTried_) {
                doubleTried_ = true;
                if (Chance(0.3f) && TapObject(win->doubleBtn.get())) {
                    Act("double-gold video=双倍金币");
                    return;
                }
            }
            // About 15 in 100 wins are replayed. If the chosen button cannot be tapped, the line
            // below falls back to playing again, so the run does not stick on this screen.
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
                Act(r->IsSeeker ? "second-chance video=穿墙复活" : "second-chance video=隐身复活");
                return;
            }
        }
        if (Chance(0.6f) && result->losePanel && Tap(result->losePanel->skipBtn.get())) {
            Act("skip video=下一关");
            return;
        }
        TapObject(result->PlayAgainBtnGO.get());
        return;
    }
    if (MainPanel* menu = ui->mainPanel.get(); menu && Shown(ui->mainPanel)) {
        LevelController* level = gm->CurLevelCtrl();
        // Starting has to wait for the level's path grid, as both the bots and the key run need
        // paths.
        if (!level || !level->aStarReady()) return;
        secondChances_ = 0;
        doubleTried_ = false;
        // The plan is drawn once and kept over several calls, because a shop visit or a tab change
        // comes between drawing it and starting the match.
        if (!menuPlanned_) {
            menuPlanned_ = true;
            ++menuVisits_;
            // Range leaves out its upper bound, so the power-up is 1 for walking through walls or
            // 2 for invisibility, and 0 for none. planVisit_ below uses the same scheme: 1 skins,
            // 2 pets, 3 settings, 0 no visit.
            planPower_ = Chance(0.08f) ? engine::Random::Range(1, 3) : 0;
            planSeeker_ = Chance(0.4f);
            planTwo_ = Chance(0.4f);
            // Settings once, early; the shops now and then.
            planVisit_ = !settingsDone_ && menuVisits_ == 2 ? 3 : Chance(0.2f) ? engine::Random::Range(1, 3) : 0;
        }
        // The visit is cleared as soon as it is tried, so if its button cannot be tapped the flow
        // goes on to start a match.
        if (planVisit_ != 0 && DecideMenuVisit()) return;
        // Two seekers need the two-seeker tab first.
        if (planPower_ == 0 && planTwo_ != menu->isTwoSeeker && menu->SeekersBtnImagess.size() == 2) {
            // Index 1 is the two-seeker tab and 0 the single one. A successful tap ends the call;
            // the next one finds the menu in the planned state and goes on to the start button.
            engine::Image* tab = menu->SeekersBtnImagess[planTwo_ ? 1 : 0].get();
            if (tab && TapObject(tab->gameObject())) return;
        }
        // Cleared before the start tap, so a tap that fails leads to a new plan on the next call,
        // which also raises menuVisits_.
        menuPlanned_ = false;
        if (planPower_ != 0) {
            if (Tap(planPower_ == 1 ? menu->throughBtn.get() : menu->invisibleBtn.get()))
                Act(planPower_ == 1 ? "power-up-start video=穿墙开局" : "power-up-start video=隐身开局");
            return;
        }
        Tap(planSeeker_ ? menu->seekerBtn.get() : menu->hiderBtn.get());
        return;
    }
}

bool AutoPlayer::DecideMenuVisit() {
    // The menu's buttons down the right edge (the skin shop also opens from the bag).
    MainPanel* menu = UIManager::Instance()->mainPanel.get();
    const int visit = planVisit_;
    // Starting a visit also resets the progress fields of the shop and the settings, which keep
    // their state over several Decide calls.
    planVisit_ = 0;
    shopGoldTried_ = shopSelected_ = false;
    shopBought_ = -1;
    settingStep_ = 0;
    if (visit == 1 && Chance(0.5f) && Tap(menu->shopBtn.get())) return true;
    const char* path = visit == 1   ? "MetaButtons/SkinsBtn"
                       : visit == 2 ? "MetaButtons/PetsBtn"
                                    : "MetaButtons/SettingsBtn";
    engine::Transform* btn = menu->transform()->Find(path);
    return btn && TapObject(btn->gameObject());
}

// Makes one step per call: perhaps the gold offer, then a purchase, then putting it on, then
// closing. shopBought_ carries the progress: -1 before any try, an id of 0 or more after a
// purchase tap, -2 when nothing could be bought.
bool AutoPlayer::DecideShop(RoleListPanel* skins, PetListPanel* pets) {
    DataManager* dm = DataManager::Instance();
    const char* kind = skins ? "skin" : "pet";
    // Now and then the gold for a video first.
    if (!shopGoldTried_) {
        shopGoldTried_ = true;
        if (Chance(0.3f) && Tap(skins ? skins->adsGoldBtn.get() : pets->adsGoldBtn.get())) {
            Act(std::string("shop-gold ") + kind + " video=双倍金币");
            return true;
        }
    }
    engine::Transform* group = skins ? static_cast<engine::Transform*>(skins->itemGroup.get())
                                     : static_cast<engine::Transform*>(pets->ItemsGroup.get());
    if (!group) return false;
    // What was just bought is put on.
    if (shopBought_ >= 0 && !shopSelected_) {
        // Set before the search, so a purchase that did not go through, or a card that cannot be
        // tapped, leads to closing the shop instead of searching forever.
        shopSelected_ = true;
        for (int i = 0; i < group->childCount(); ++i) {
            engine::GameObject* card = group->GetChild(i)->gameObject();
            if (RoleBuyItem* s = skins ? card->GetComponent<RoleBuyItem>() : nullptr;
                s && s->Config().Id == shopBought_ && s->isBought && Tap(s->selectBtn.get())) {
                Act("select skin=" + std::to_string(shopBought_));
                return true;
            }
            if (PetBuyItem* p = pets ? card->GetComponent<PetBuyItem>() : nullptr;
                p && p->Config().Id == shopBought_ && p->isBought && Tap(p->SelectBtn.get())) {
                Act("select pet=" + std::to_string(shopBought_));
                return true;
            }
        }
    }
    // One of the cards not owned that the gold pays for, at random (a pet for a video costs nothing).
    if (shopBought_ < 0) {
        engine::Button* best = nullptr;
        int bestId = -1, bestPrice = 0, seen = 0;
        const int gold = dm->PlayerData.Gold;
        for (int i = 0; i < group->childCount(); ++i) {
            engine::GameObject* card = group->GetChild(i)->gameObject();
            int id = -1, price = 0;
            engine::Button* buy = nullptr;
            if (RoleBuyItem* s = skins ? card->GetComponent<RoleBuyItem>() : nullptr; s && !s->isBought)
                id = s->Config().Id, price = s->Config().Price, buy = s->buyBtn.get();
            if (PetBuyItem* p = pets ? card->GetComponent<PetBuyItem>() : nullptr; p && !p->isBought)
                id = p->Config().Id, price = p->Config().Price, buy = p->BuyBtn.get();
            // An id still at -1 marks a card already owned or of another kind. A negative price is
            // never above the gold, so such a card qualifies and is reported with price 0.
            if (id < 0 || price > gold) continue;
            // Picks evenly in a single pass: the nth candidate replaces the choice with chance
            // 1/n. With three candidates the first stays with 1/2 x 2/3 = 1/3, the same as the
            // others. The first is always taken, as Range(0, 1) gives 0.
            if (engine::Random::Range(0, ++seen) == 0) best = buy, bestId = id, bestPrice = price < 0 ? 0 : price;
        }
        if (best && Tap(best)) {
            shopBought_ = bestId;
            Act(std::string("buy ") + kind + "=" + std::to_string(bestId) + " price=" + std::to_string(bestPrice));
            return true;
        }
        shopBought_ = -2;  // nothing to buy this visit
    }
    return Tap(skins ? skins->closeBtn.get() : pets->closeBtn.get());
}

// settingStep_ rises before each tap, so every setting gets one try. A tap that fails falls
// through to the next step within the same call.
bool AutoPlayer::DecideSettings(SettingPanel& settings) {
    // Once: switch the sound, set the stick size, close.
    switch (settingStep_) {
        case 0:
            ++settingStep_;
            if (Tap(settings.audioBtn.get())) {
                Act("setting sound");
                return true;
            }
            [[fallthrough]];
        case 1:
            ++settingStep_;
            if (engine::Slider* slider = settings.Slider.get()) {
                // The point along the slider sets the value; the range keeps clear of both ends.
                const float at = engine::Random::Range(0.2f, 0.9f);
                if (TapAt(slider, at, 0.5f)) {
                    Act("setting joystick");
                    return true;
                }
            }
            [[fallthrough]];
        // Reached again on later calls while the panel stays open, so closing is repeated until it
        // works. settingsDone_ keeps later menu plans from choosing the settings again.
        default: settingsDone_ = true; return Tap(settings.closeBtn.get());
    }
}

}  // namespace Tamblewick
