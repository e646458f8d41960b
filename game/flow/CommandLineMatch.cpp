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
#include "game/flow/PlayerInputBot.h"
#include "game/match/LevelController.h"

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

void CommandLineMatch::OnDisable() {
    EventUtil::RemoveListener(GameEventType::Prepare, EventHandler::Bind(this, &CommandLineMatch::Prepare));
    EventUtil::RemoveListener(GameEventType::StartGame, EventHandler::Bind(this, &CommandLineMatch::StartGame));
    EventUtil::RemoveListener(GameEventType::EndGame, EventHandler::Bind(this, &CommandLineMatch::EndGame));
}

void CommandLineMatch::AttachBot() {
    GameManager* gm = GameManager::Instance();
    LevelController* level = gm ? gm->CurLevelCtrl() : nullptr;
    PlayerContrller* player = level ? level->PlayerContrller() : nullptr;
    if (player && !player->GetComponent<PlayerInputBot>()) player->gameObject()->AddComponent<PlayerInputBot>();
}

void CommandLineMatch::Prepare(const EventArg&) {
    ended_ = false;
    playTime_ = 0;
    matchTime_ = 0;
    wallStart_ = std::chrono::steady_clock::now();
}

void CommandLineMatch::StartGame(const EventArg&) {
    // A second chance plays on; a match that ended inside this very start (a seeker saw the player as its
    // eyes opened) stays ended.
    GameManager* gm = GameManager::Instance();
    LevelController* level = gm ? gm->CurLevelCtrl() : nullptr;
    if (level && level->GameState() == LevelGameState::Playing) ended_ = false;
}

void CommandLineMatch::Update() {
    GameManager* gm = GameManager::Instance();
    LevelController* level = gm ? gm->CurLevelCtrl() : nullptr;
    if (useBot && level && level->GameState() == LevelGameState::Prepare) AttachBot();
    if (!ended_) matchTime_ += engine::Time::deltaTime();
    if (ended_ || !level || level->GameState() != LevelGameState::Playing) return;
    playTime_ += engine::Time::deltaTime();
    DataManager* dm = DataManager::Instance();
    const float limit = dm ? (gm->LevelType == LevelType::Award ? dm->AwardLevelTime : dm->LevelTime) : 0;
    // Stands in for the level timer of the in-game display.
    if (limit > 0 && playTime_ >= limit) EventUtil::SendMessage(GameEventType::EndGame);
}

void CommandLineMatch::EndGame(const EventArg&) {
    // One result per match, however many ends one catch raises.
    if (ended_) return;
    ended_ = true;
    GameManager* gm = GameManager::Instance();
    DataManager* dm = DataManager::Instance();
    LevelController* level = gm ? gm->CurLevelCtrl() : nullptr;
    if (!level || !dm) return;
    const int goldBefore = dm->PlayerData.Gold;
    const int keysBefore = dm->PlayerData.Key;
    const LevelDataResultEntity& r = level->GetResult();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
    const std::string line =
        MatchLine(level->levelCfg().Order, gm->LevelType, r, level->SeekerNum(), dm->PlayerData.Gold - goldBefore,
                  dm->PlayerData.Key - keysBefore, playTime_, wall > 0 ? matchTime_ / wall : 0);
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
    const bool won = r.IsWin;
    Invoke([this, won] { MoveOn(won); }, kMoveOnDelay);
}

void CommandLineMatch::MoveOn(bool won) {
    GameManager* gm = GameManager::Instance();
    DataManager* dm = DataManager::Instance();
    if (!gm || !dm) return;
    if (useBot) engine::Input::SimulateGamepadStick(engine::Vector2(0, 0));
    LevelType next = gm->LevelType;
    if (gm->LevelType == LevelType::Award) {
        dm->NextLevel();
        next = dm->IsBossLevel(dm->PlayerData.Level) ? LevelType::Boss : LevelType::Normal;
    } else if (won && gm->LevelType == LevelType::Boss) {
        next = LevelType::Award;
    } else if (won) {
        dm->NextLevel();
        next = dm->IsBossLevel(dm->PlayerData.Level) ? LevelType::Boss : LevelType::Normal;
    }
    gm->LevelType = next;
    gm->LoadLevelSceneWithLevelOpr();
    // Boss and award levels start by themselves.
    if (next != LevelType::Normal) return;
    const GameStartupOptions& options = GameStartup::options();
    const bool isSeeker = options.start == GameStartupOptions::StartSide::Seeker;
    const int seekers = options.seekers;
    Invoke(
        [isSeeker, seekers] {
            if (GameManager* g = GameManager::Instance()) g->PrepareStartGame(isSeeker, seekers);
        },
        kStartDelay);
}

ENGINE_COMPONENT(CommandLineMatch) {}

}  // namespace Tamblewick
