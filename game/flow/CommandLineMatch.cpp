/*
 * Runs a series of matches without anyone tapping and prints one result line for each. Prepare
 * resets the clocks and notes the profile's gold and keys, EndGame turns the differences into a
 * line, and a delayed MoveOn presses the end screen's button. From then on Update calls StartNext
 * each frame until it reports that the next match is under way. Two flags carry the state: ended_
 * allows one result per match, and waiting_ marks the gap between MoveOn and the next start.
 */
#include "game/flow/CommandLineMatch.h"

#include <cstdio>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Vector2.h"
#include "game/characters/PlayerContrller.h"
#include "game/core/DataManager.h"
#include "game/core/EventUtil.h"
#include "game/core/LevelDataResultEntity.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameStartup.h"
#include "game/flow/MainPanel.h"
#include "game/flow/PlayerInputBot.h"
#include "game/flow/UIManager.h"
#include "game/match/LevelController.h"
#include "game/screens/BossPanel.h"
#include "game/screens/BoxAwardPanel.h"
#include "game/screens/ResultPanel.h"

namespace Tamblewick {

namespace {
constexpr float kMoveOnDelay = 1.0f;  // the end pose is seen before the next level [Units: s]
constexpr float kStartDelay = 0.5f;   // after the graph is fitted, as a tap on the menu would be [Units: s]

const char* TypeName(LevelType t) {
    switch (t) {
        case LevelType::Boss: return "Boss";
        case LevelType::Award: return "Award";
        default: return "Normal";
    }
}
}  // namespace

// Gold and keys are the amounts gained in the match, not the profile's totals. The text is cut to
// fit the 256-byte buffer, and the caller adds the line break.
std::string CommandLineMatch::MatchLine(int levelIndex, LevelType type, const LevelDataResultEntity& r, int seekers,
                                        int gold, int keys, double simSeconds, double speed) {
    char line[256];
    std::snprintf(
        line, sizeof line,
        "match: level=%d type=%s side=%s seekers=%d caught=%d/%d result=%s gold=%d keys=%d sim_s=%.1f speed=%.0f",
        levelIndex, TypeName(type), r.IsSeeker ? "seeker" : "hider", seekers, r.CaughtNum, r.TotalNum,
        r.IsWin ? "win" : "lose", gold, keys, simSeconds, speed);
    return line;
}

void CommandLineMatch::OnEnable() {
    EventUtil::AddListener(GameEventType::Prepare, EventHandler::Bind(this, &CommandLineMatch::Prepare));
    EventUtil::AddListener(GameEventType::StartGame, EventHandler::Bind(this, &CommandLineMatch::StartGame));
    EventUtil::AddListener(GameEventType::EndGame, EventHandler::Bind(this, &CommandLineMatch::EndGame));
}

// Each handler is built anew here, so every pair of event and method must mirror OnEnable.
void CommandLineMatch::OnDisable() {
    EventUtil::RemoveListener(GameEventType::Prepare, EventHandler::Bind(this, &CommandLineMatch::Prepare));
    EventUtil::RemoveListener(GameEventType::StartGame, EventHandler::Bind(this, &CommandLineMatch::StartGame));
    EventUtil::RemoveListener(GameEventType::EndGame, EventHandler::Bind(this, &CommandLineMatch::EndGame));
}

// Runs on every frame of the Prepare state; the component check keeps a second bot off the same
// character.
void CommandLineMatch::AttachBot() {
    GameManager* gm = GameManager::Instance();
    LevelController* level = gm ? gm->CurLevelCtrl() : nullptr;
    PlayerContrller* player = level ? level->PlayerContrller() : nullptr;
    if (player && !player->GetComponent<PlayerInputBot>()) player->gameObject()->AddComponent<PlayerInputBot>();
}

void CommandLineMatch::Prepare(const EventArg&) {
    ended_ = false;
    waiting_ = false;
    playTime_ = 0;
    matchTime_ = 0;
    wallStart_ = std::chrono::steady_clock::now();
    if (DataManager* dm = DataManager::Instance()) {
        goldAtPrepare_ = dm->PlayerData.Gold;
        keysAtPrepare_ = dm->PlayerData.Key;
    }
}

void CommandLineMatch::StartGame(const EventArg&) {
    // A second chance plays on; a match that ended inside this very start (a seeker saw the player as its
    // eyes opened) stays ended.
    GameManager* gm = GameManager::Instance();
    LevelController* level = gm ? gm->CurLevelCtrl() : nullptr;
    // The clocks and the gold and key counts are not reset here, so a resumed match still counts
    // from its Prepare.
    if (level && level->GameState() == LevelGameState::Playing) ended_ = false;
}

void CommandLineMatch::Update() {
    GameManager* gm = GameManager::Instance();
    LevelController* level = gm ? gm->CurLevelCtrl() : nullptr;
    if (useBot && level && level->GameState() == LevelGameState::Prepare) AttachBot();
    if (!ended_) matchTime_ += engine::Time::deltaTime();
    // A false return leaves waiting_ set, which makes the next frame try again.
    if (waiting_ && StartNext()) waiting_ = false;
    if (!ended_ && level && level->GameState() == LevelGameState::Playing) playTime_ += engine::Time::deltaTime();
}

void CommandLineMatch::EndGame(const EventArg&) {
    // One result per match, however many ends one catch raises.
    if (ended_) return;
    // Set before the lookups below, so the match counts as ended even when there is no level or
    // profile to report on.
    ended_ = true;
    GameManager* gm = GameManager::Instance();
    DataManager* dm = DataManager::Instance();
    LevelController* level = gm ? gm->CurLevelCtrl() : nullptr;
    if (!level || !dm) return;
    // The screen manager computes and banks the result first (it hears EndGame before this runner); a scene
    // without one leaves it to this runner.
    UIManager* ui = UIManager::Instance();
    const LevelDataResultEntity& r = ui && ui->resultPanel ? *level->LevelDataResultEntity() : level->GetResult();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
    // Speed is simulated time over real time since Prepare: 60 simulated seconds in 0.5 real ones
    // give 120. Zero elapsed time prints 0 instead of dividing by it.
    const std::string line =
        MatchLine(level->levelCfg().Order, gm->LevelType, r, level->SeekerNum(), dm->PlayerData.Gold - goldAtPrepare_,
                  dm->PlayerData.Key - keysAtPrepare_, playTime_, wall > 0 ? matchTime_ / wall : 0);
    std::fputs((line + "\n").c_str(), stdout);
    // Flushed at once, so a reader on a pipe gets each line as its match ends.
    std::fflush(stdout);
    const bool won = r.IsWin;
    // Captures only the flag, because the level and its result need not outlive the delay.
    Invoke([this, won] { MoveOn(won); }, kMoveOnDelay);
}

void CommandLineMatch::MoveOn(bool won) {
    // Centres the stick so that no push is left over from the finished match.
    if (useBot) engine::Input::SimulateGamepadStick(engine::Vector2(0, 0));
    UIManager* ui = UIManager::Instance();
    if (ResultPanel* result = ui ? ui->resultPanel.get() : nullptr) {
        if (won) result->NextLevelBtn();
        else result->PlayAgainBtn();
    }
    waiting_ = true;
}

// Closes at most one pop-up per call and returns false, so the menu is reached on a later frame,
// once both are gone.
bool CommandLineMatch::StartNext() {
    UIManager* ui = UIManager::Instance();
    GameManager* gm = GameManager::Instance();
    if (!ui || !gm) return false;
    if (BossPanel* boss = ui->bossPanel.get(); boss && boss->gameObject()->activeSelf()) {
        boss->Hide();
        return false;
    }
    if (BoxAwardPanel* chest = ui->boxAwardPanel.get(); chest && chest->gameObject()->activeSelf()) {
        chest->OnOff();
        return false;
    }
    // Boss and award levels start by themselves.
    if (gm->LevelType != LevelType::Normal) return true;
    MainPanel* menu = ui->mainPanel.get();
    LevelController* level = gm->CurLevelCtrl();
    // The menu must be showing and the path graph ready before a start is scheduled.
    if (!menu || !menu->gameObject()->activeInHierarchy() || !level || !level->aStarReady()) return false;
    const GameStartupOptions& options = GameStartup::options();
    menu->SelectSeekerTwoNum(options.seekers == 2);
    // Returning true right after scheduling clears waiting_, so the start is queued once and not
    // again on each frame of the delay. The menu is looked up afresh when the delay is over, as it
    // may be gone by then.
    Invoke(
        [isSeeker = options.start == GameStartupOptions::StartSide::Seeker] {
            UIManager* u = UIManager::Instance();
            if (MainPanel* m = u ? u->mainPanel.get() : nullptr) m->PrepareStartGame(isSeeker);
        },
        kStartDelay);
    return true;
}

ENGINE_COMPONENT(CommandLineMatch) {}

}  // namespace Tamblewick
