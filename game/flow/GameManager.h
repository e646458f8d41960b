#pragma once
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/GameEnums.h"
#include "game/core/LevelBGCfg.h"
#include "game/core/LevelCfg.h"

namespace Tamblewick {

class LevelBGController;
class LevelController;
class PetController;
class PlayerContrller;
class PrefabsManager;

// Root of the game: checks its managers, loads the tables and the profile, places the background, chooses
// and builds the level for the player's progress, and starts matches.
class GameManager : public engine::Component {
public:
    bool isInit = false;
    bool IsDebug = true;
    ::Tamblewick::LevelType LevelType = ::Tamblewick::LevelType::Normal;
    engine::Ref<Tamblewick::PlayerContrller> PlayerContrller;  // set by level construction
    engine::Ref<Tamblewick::PetController> PetController;      // set in the scene

    // The registered manager, else one found in the scene, else a new object "GameManager" (SceneSingleton).
    static GameManager* Instance();

    LevelController* CurLevelCtrl() const { return curLevelCtrl_.get(); }
    LevelBGController* BgController() const { return bgController_.get(); }
    const std::vector<LevelCfg>& levelCfgs() const { return levelCfgs_; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void PrepareStartGame(bool isSeeker, int seekerNum);
    void StartGame();
    void LoadLevelSceneWithLevelOpr();
    bool LoadLevelScene(const LevelCfg& levelCfg);
    bool InitLevelController(const LevelCfg& levelCfg);
    void Temp_LoadLevelScene(const std::string& levelTitle);
    void StartBossLevel() { PrepareStartGame(false, 1); }
    // A theme of the group, uniformly at random; none when the group does not exist.
    std::optional<LevelBGCfg> GetRandomLevelBGCfg(int levelType) const;
    bool IsFirstPassLevel() const;
    // Replaces the theme table loaded at start-up (themes grouped by LevelType).
    void SetLevelBGCfgs(std::map<int, std::vector<LevelBGCfg>> levelBGCfgs) { levelBGCfgs_ = std::move(levelBGCfgs); }

private:
    bool CheckManagers();
    // --start on the command line: a match on the first level without the menu.
    void StartFromCommandLine();

    engine::Ref<LevelController> curLevelCtrl_;
    engine::Ref<LevelBGController> bgController_;
    engine::Ref<PrefabsManager> catalogue_;
    std::vector<LevelCfg> levelCfgs_;
    std::map<int, std::vector<LevelBGCfg>> levelBGCfgs_;
};

}  // namespace Tamblewick
