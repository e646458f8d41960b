#include "game/flow/GameManager.h"

#include "engine/content/Resources.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneSingleton.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/RenderSettings.h"
#include "game/characters/PetController.h"
#include "game/characters/PlayerContrller.h"
#include "game/core/AnimParam.h"
#include "game/core/ConfigLoader.h"
#include "game/core/DataManager.h"
#include "game/core/EventUtil.h"
#include "game/core/PrefabsManager.h"
#include "game/flow/AutoPlayer.h"
#include "game/flow/CommandLineMatch.h"
#include "game/flow/GameStartup.h"
#include "game/flow/LevelBGController.h"
#include "game/flow/LevelChoice.h"
#include "game/flow/MainPanel.h"
#include "game/flow/UIManager.h"
#include "game/match/CameraManager.h"
#include "game/match/LevelController.h"

namespace Tamblewick {

namespace {
const char* kLevelPath = PrefabsManager::LevelPath;
}  // namespace

GameManager* GameManager::Instance() {
    using Singleton = engine::SceneSingleton<GameManager>;
    return Singleton::Instance([] { return Singleton::AddToNewObject("GameManager"); });
}

void GameManager::Awake() {
    // 1. The one live manager, kept across scene changes.
    engine::SceneSingleton<GameManager>::Register(this);
    engine::DontDestroyOnLoad(gameObject());
    // 2. Linear fog; each level sets its colour.
    engine::RenderSettings::fog = true;
    // 3.
    engine::Log::Info("进入游戏");
    // 4.
    isInit = CheckManagers();
    if (!isInit) return;
    // 5. Tables.
    if (!ConfigLoader::LoadStartupTables(*catalogue_, *DataManager::Instance(), levelCfgs_, levelBGCfgs_)) return;
    if (UIManager* ui = UIManager::Instance()) ui->InitLevelList(levelCfgs_);
    // 6. Animation parameter ids.
    AnimParam::Init();
    // 7. The profile; a start level asked for on the command line replaces its level index.
    DataManager::Instance()->InitPlayerData();
    if (const int start = GameStartup::options().startLevel; start >= 0) DataManager::Instance()->SetLevel(start);
    // 8. The scenery around the levels.
    if (engine::GameObject* bg = catalogue_->GameBg.get()) {
        engine::GameObject* copy = engine::Instantiate(bg, engine::Vector3::zero(), engine::Quaternion::identity());
        bgController_ = copy->GetComponent<LevelBGController>();
    }
}

bool GameManager::CheckManagers() {
    PrefabsManager* pm = gameObject()->GetComponentInChildren<PrefabsManager>(true);
    if (!pm) {
        engine::Log::Error("预制体管理器缺失，游戏启动失败");
        return false;
    }
    catalogue_ = pm;
    pm->Init();
    if (!gameObject()->GetComponentInChildren<DataManager>(true)) {
        engine::Log::Error("数据管理器缺失，游戏启动失败");
        return false;
    }
    return true;
}

void GameManager::Start() {
    LevelType = ::Tamblewick::LevelType::Normal;
    // Without a passed start-up check there is no table or profile to build a level from.
    if (!isInit || levelCfgs_.empty()) return;
    const GameStartupOptions& options = GameStartup::options();
    // A run started at a given level index plays it as the kind of level that index is.
    if (options.startLevel >= 0) {
        DataManager* dm = DataManager::Instance();
        if (dm->IsBossLevel(dm->PlayerData.Level)) LevelType = ::Tamblewick::LevelType::Boss;
    }
    LoadLevelSceneWithLevelOpr();
    // The bot plays the menus itself; --start is for debugging one side.
    if (options.autoplay) {
        if (!gameObject()->GetComponent<AutoPlayer>()) gameObject()->AddComponent<AutoPlayer>();
    } else {
        StartFromCommandLine();
    }
}

void GameManager::StartFromCommandLine() {
    const GameStartupOptions& options = GameStartup::options();
    if (options.start == GameStartupOptions::StartSide::None) return;
    // The matches move on by themselves; without a window a bot plays the player's part.
    if (!GetComponent<CommandLineMatch>()) {
        CommandLineMatch* runner = gameObject()->AddComponent<CommandLineMatch>();
        runner->useBot = engine::Engine::Get().config().headless;
    }
    if (LevelType != ::Tamblewick::LevelType::Normal) return;
    const bool isSeeker = options.start == GameStartupOptions::StartSide::Seeker;
    const int seekerNum = options.seekers;
    // After the graph is fitted (one frame after the build), through the menu as a tap would be.
    Invoke(
        [this, isSeeker, seekerNum] {
            UIManager* ui = UIManager::Instance();
            if (MainPanel* menu = ui ? ui->mainPanel.get() : nullptr) {
                menu->SelectSeekerTwoNum(seekerNum == 2);
                menu->PrepareStartGame(isSeeker);
            } else {
                PrepareStartGame(isSeeker, seekerNum);
            }
        },
        0.5f);
}

void GameManager::OnDestroy() { engine::SceneSingleton<GameManager>::Unregister(this); }

bool GameManager::IsFirstPassLevel() const {
    DataManager* dm = DataManager::Instance();
    return dm && dm->PlayerData.Level < static_cast<int>(levelCfgs_.size());
}

std::optional<LevelBGCfg> GameManager::GetRandomLevelBGCfg(int levelType) const {
    auto it = levelBGCfgs_.find(levelType);
    if (it == levelBGCfgs_.end() || it->second.empty()) return std::nullopt;
    return it->second[engine::Random::Range(0, static_cast<int>(it->second.size()))];
}

void GameManager::LoadLevelSceneWithLevelOpr() {
    LevelCfg cfg;
    if (LevelType == ::Tamblewick::LevelType::Award) {
        cfg.Id = -1;
        cfg.Name = "reward";
        cfg.Order = -1;
        cfg.GoldNum = 999;
        cfg.angle = 0;
        cfg.Foundation = "Sexangle001";
    } else {
        if (levelCfgs_.empty()) return;
        DataManager* dm = DataManager::Instance();
        int level = dm ? dm->PlayerData.Level : 0;
        // Safe for any stored number: below 0 counts as the first level.
        if (level < 0) level = 0;
        int n = static_cast<int>(levelCfgs_.size());
        const bool boss = LevelType == ::Tamblewick::LevelType::Boss;
        LevelCfg& chosen = levelCfgs_[LevelChoice::RecordIndex(level, n, dm ? dm->BossLevel : 0, boss)];
        chosen.Order = level;
        cfg = chosen;
    }
    LoadLevelScene(cfg);
}

bool GameManager::LoadLevelScene(const LevelCfg& levelCfg) {
    bool ok = InitLevelController(levelCfg);
    if (!ok) engine::Log::Error(levelCfg.Name + "关卡信息初始化失败");
    return ok;
}

bool GameManager::InitLevelController(const LevelCfg& levelCfg) {
    // 1, 2.
    if (CameraManager* cam = CameraManager::Instance()) cam->ClearTarget();
    if (UIManager* ui = UIManager::Instance()) ui->SetLevelInfo(engine::Mathf::SaturatingAdd(levelCfg.Order, 1));
    // 3, 4.
    engine::GameObject* pfb = engine::Resources::TryLoadPrefab(kLevelPath + levelCfg.Name);
    if (!pfb) {
        engine::Log::Error(std::string("关卡预制体加载失败：") + kLevelPath + levelCfg.Name);
        return false;
    }
    engine::Log::Info(std::string("加载关卡预制体：") + kLevelPath + pfb->name);
    // 5. Same level again: in place, the old one gone at once; another level: the next background place.
    engine::Vector3 position;
    LevelController* old = curLevelCtrl_.get();
    if (old && old->Id() == levelCfg.Id) {
        position = old->transform()->position();
        old->Destroy(0);
    } else {
        LevelBGController* bg = bgController_.get();
        position = bg ? bg->GetPointPosition() : engine::Vector3::zero();
        if (old) old->Destroy(1);
    }
    curLevelCtrl_ = nullptr;
    // 6, 7.
    engine::GameObject* level =
        engine::Instantiate(pfb, position, engine::Quaternion::Euler(0, static_cast<float>(levelCfg.angle), 0));
    LevelController* ctrl = level->GetComponent<LevelController>();
    if (!ctrl) ctrl = level->AddComponent<LevelController>();
    ctrl->InitLevel(levelCfg);
    curLevelCtrl_ = ctrl;
    // 8. Boss and award levels start by themselves.
    if (isInit && LevelType != ::Tamblewick::LevelType::Normal) Invoke([this] { StartBossLevel(); }, 0.5f);
    return true;
}

void GameManager::Temp_LoadLevelScene(const std::string& levelTitle) {
    if (levelCfgs_.empty()) return;
    LevelCfg* cfg = &levelCfgs_.front();
    if (!levelTitle.empty()) {
        cfg = nullptr;
        for (auto& c : levelCfgs_)
            if (c.Title == levelTitle) {
                cfg = &c;
                break;
            }
        if (!cfg) {
            engine::Log::Error("没有这个关卡：" + levelTitle);
            return;
        }
    }
    // Ids count from 1; one of 0 or below starts from the first level, as SetLevel keeps progress >= 0.
    cfg->Order = std::max(0, engine::Mathf::SaturatingAdd(cfg->Id, -1));
    if (DataManager* dm = DataManager::Instance()) dm->SetLevel(cfg->Order);
    LoadLevelScene(*cfg);
}

void GameManager::PrepareStartGame(bool isSeeker, int seekerNum) {
    LevelController* level = curLevelCtrl_.get();
    if (!level) {
        engine::Log::Error("关卡信息缺失");
        return;
    }
    if (seekerNum == 1 && level->IsBossLevel() && isSeeker) return;
    level->InitAllRoleType(isSeeker, seekerNum);
    engine::Log::Info("3秒后开始抓人");
    EventUtil::SendMessage(GameEventType::Prepare);
    Invoke([this] { StartGame(); }, LevelType == ::Tamblewick::LevelType::Boss ? 5.0f : 3.0f);
}

void GameManager::StartGame() { EventUtil::SendMessage(GameEventType::StartGame); }

ENGINE_COMPONENT(GameManager) {
    type.Field("IsDebug", &GameManager::IsDebug).Field("PetController", &GameManager::PetController);
}

}  // namespace Tamblewick
