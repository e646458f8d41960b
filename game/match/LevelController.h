#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "game/core/EventArg.h"
#include "game/core/GameEnums.h"
#include "game/core/LevelCfg.h"

namespace engine {
class GameObject;
class Pathfinder;
class Transform;
}  // namespace engine

namespace Tamblewick {

class AIContrller;
class PlayerContrller;
class RoleController;
struct LevelBGCfg;
struct LevelDataResultEntity;

// One placed level: turns the template's named groups into characters, kept doors and items, themed
// materials and a fitted path-finding graph, hands out the sides, and follows the match state.
class LevelController : public engine::Component {
public:
    LevelController();
    ~LevelController() override;

    int Id() const { return id_; }
    LevelGameState GameState() const { return gameState_; }
    bool PlayerIsSeeker() const { return playerIsSeeker_; }
    int SeekerNum() const { return static_cast<int>(seekers.size()); }
    Tamblewick::PlayerContrller* PlayerContrller() const { return playerContrller_.get(); }
    bool IsBossLevel() const { return isBossLevel_; }
    const std::shared_ptr<Tamblewick::LevelDataResultEntity>& LevelDataResultEntity() const { return result_; }
    const LevelCfg& levelCfg() const { return _levelCfg; }
    const std::vector<engine::Vector3>& scanPoints() const { return _scanPoints; }
    engine::Pathfinder* pathfinder() const { return _graphs.get(); }
    bool aStarReady() const { return aStarReady_; }

    std::vector<engine::Ref<RoleController>> seekers;
    engine::Ref<AIContrller> bossCtrl;
    std::vector<engine::Ref<AIContrller>> aiControllers;
    std::vector<engine::Ref<RoleController>> peopleCtlers;
    engine::Ref<engine::GameObject> winEfObj;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void InitLevel(const LevelCfg& levelCfg);
    void InitAllRoleType(bool isSeeker, int seekerNum);
    void Destroy(float time);
    void CameraLookHere();

    // Match state (the rules of a running match build on these).
    void PrepareGame(const EventArg& obj);
    void StartGame(const EventArg& obj);
    void EndGame(const EventArg& obj);
    void CaughtEvent(const EventArg& obj);
    void RescuedEvent(const EventArg& obj);

    // Sends the first computer hider closer than ObserveSenseDis to a caught character's call.
    void RoleCallHelp(const engine::Vector3& caughtPoint);
    // A walkable place an inner wall hides from the boss or the first seeker (else from a random scan point);
    // zero when none is found.
    engine::Vector3 GetFieldOfViewWall();
    // The first free hider (in list order, not the nearest) within dis of targetPos; none otherwise.
    engine::Transform* GetTargetRoundPeopleByDis(const engine::Vector3& targetPos, float dis) const;
    // The seeking player's own cone caught a hider: the catch bonus.
    void PlayerCaught();
    // Completes the result at an end of the match: banks what was gathered since the last bank, decides win
    // or loss, plays the end animation and reports the outcome.
    Tamblewick::LevelDataResultEntity& GetResult();
    // Credits of the player's pick-ups to the running result.
    void GetGold(int num);
    void GetKey(int num);
    void AddItemUse(ItemType itemType);

private:
    // Construction, in this order: turn, graph routine, scan points, characters, doors, gold and water, keys
    // and special items, theme materials, background. False when the level cannot be built.
    bool InitLevel();
    engine::Quaternion TurnLevel();
    void CollectScanPoints();
    bool InitCharacters();
    void InitDoors();
    void InitGoldAndWater();
    void InitKeysAndSpecialItems();
    void ApplyTheme(const LevelBGCfg& cfg);
    void ApplyBackground(const LevelBGCfg& cfg);
    void InitLevelItemObj(const std::string& group, int num);
    engine::Routine InitAStar(engine::Quaternion rotation);
    void RemoveEvent();
    void UseAdItem();
    int GetCaughtNum();
    engine::Vector3 GetRandomScanViewWall();
    std::string LevelName() const;

    int id_ = 0;
    LevelGameState gameState_ = LevelGameState::Init;
    bool playerIsSeeker_ = false;
    bool isBossLevel_ = false;
    bool aStarReady_ = false;
    engine::Ref<Tamblewick::PlayerContrller> playerContrller_;
    std::shared_ptr<Tamblewick::LevelDataResultEntity> result_;
    engine::Ref<engine::Pathfinder> _graphs;  // the level's path-finding object, kept after set-up
    LevelCfg _levelCfg;
    std::vector<engine::Vector3> _scanPoints;
    // What earlier ends of this match banked already, so a later end banks only what came since.
    int bankedGold_ = 0;
    int bankedKey_ = 0;
    size_t bankedItems_ = 0;
};

}  // namespace Tamblewick
