#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/NameCfg.h"
#include "game/core/PetCfgData.h"
#include "game/core/PlayerDataEntity.h"
#include "game/core/TurnAwardCfg.h"

namespace Tamblewick {

struct LevelDataResultEntity;
struct PetCfg;
class ProfileDisplay;

// Owns the one live profile and is the only place that changes it: every change is written back at once
// as one JSON document under "PlayerData". Also holds the designers' tunables, the name list, the prize
// wheel slots, the pet list asset and the result of the level being played until it is banked.
class DataManager : public engine::Component {
public:
    // --- tunables, set in the scene. Times in seconds, distances in world units, speeds in units/s.
    float LevelTime = 0;             // playing time of an ordinary or boss level [s]
    float AwardLevelTime = 0;        // playing time of an award level [s]
    float AwardTurnTime = 0;         // full turns of the prize wheel before it stops
    int Salvation = 0;               // gold per hider the player rescues
    int CaughtGold = 0;              // gold per hider the player catches as seeker
    int BossLevel = 0;               // a boss level every BossLevel levels [Limit: >= 1]
    int MinPeopleNum = 0;            // fewest catches a seeker needs to win
    int GoldCoin = 0;                // gold per coin
    int GoldBrick = 0;               // gold per brick
    std::string SpecialItemOrder;    // digit per level, '1' = a special item (see LevelItemRules)
    std::string KeyLevelOrder;       // digit per level, '1' = a key (see LevelItemRules)
    float AccTime = 0;               // speed-up duration [s]
    float ThroughTime = 0;           // walk-through-walls duration [s]
    float InvTime = 0;               // invisibility duration [s]
    float FootPrintTime = 0;         // lifetime of wet footprints [s]
    std::vector<int> KeyRewardList;  // gold amounts a key chest box can hold [Limit: not empty]
    int AdKey = 0;                   // keys granted by a video in the key chest
    float AdLevelTime = 0;           // playing time added by a video when time is up [s]
    float RoleInitSpeed = 0;         // normal character speed [units/s]
    float RoleActSpeed = 0;          // speed while the speed-up lasts [units/s]
    int BossSpeed = 0;               // boss seeker speed [units/s]
    float AISeekerSenseDis = 0;      // range a computer seeker notices traces other than footprints in [units]
    float FootPrintDis = 0;          // range a computer seeker notices footprints in [units]
    float ObserveSenseDis = 0;       // call-for-help range and the boss's alert search range [units]
    float WaitTime = 0;              // pause of a computer seeker before its next spot [s]
    float CaughtCoolTime = 0;        // after a rescue, time a hider cannot be caught again [s]
    float RescuedCoolTime = 1;       // after a catch, time a hider cannot be rescued [s]
    int KeyRewardCons = 0;           // keys needed before the key chest is offered

    // The pet list asset (resource key in templates, e.g. "Tamblewick/Data/PetCfgData").
    std::shared_ptr<Tamblewick::PetCfgData> PetCfgData;

    // The live profile, read by everyone; replaced only by InitPlayerData.
    PlayerDataEntity PlayerData;
    // Prize wheel slots in file order; UpdateSkinCfgs may turn skin slots into gold slots.
    std::vector<TurnAwardCfg> TurnAwardCfgs;

    // Storage keys. The backup holds the document that was under the main key before the last save.
    static constexpr const char* PlayerDataKey = "PlayerData";
    static constexpr const char* BackupKey = "PlayerData.backup";
    static constexpr const char* UnreadableKeyPrefix = "PlayerData.unreadable.";

    // The registered manager, else one found in the scene, else a new one on a new object (SceneSingleton).
    static DataManager* Instance();

    // Loads (or creates) the profile, mends it, gives the first free skin not owned, shows gold, keys and
    // joystick size, adjusts the wheel and sets the sound switch. Once, at start-up.
    void InitPlayerData();

    void SetNameCfg(std::vector<NameCfg> nameCfgs) { _nameCfgs = std::move(nameCfgs); }
    const std::vector<NameCfg>& GetNameCfgs() const { return _nameCfgs; }
    void SetTurnAwardCfg(std::vector<TurnAwardCfg> turnAwardCfgs) { TurnAwardCfgs = std::move(turnAwardCfgs); }
    // Once every good skin is owned, every wheel slot of Type 0 becomes Type 2 with Value 500 (in memory).
    void UpdateSkinCfgs();

    // Gold: profile gold plus, while a level result is pending, its RescuedGold, CollectNum and CaughtGold.
    int GetGoldNum() const;
    // Adds num (negative to spend), never below 0; saves, then moves the gold display.
    void UpdateGoldNum(int num);
    // Keys: profile keys plus the pending result's keys.
    int GetKeyNum() const;
    // Adds keyNum (no lower bound), refreshes the key display, saves.
    void UpdateKey(int keyNum);

    void SetLevel(int level);
    // The power-up waiting for the next match start (None: none); saved.
    void SetAdItem(ItemType item);
    // Returns the new Level.
    int NextLevel();
    // Items found at the current Level (created empty when absent; not saved by itself).
    std::vector<int>& GetLevelItemInfo();

    // The pending level result (owned with the level controller).
    void InitLevelData(std::shared_ptr<LevelDataResultEntity> resultEntity);
    const std::shared_ptr<LevelDataResultEntity>& GetLevelData() const { return _levelData; }
    // Banks a finished level's gold, keys and found items, saves, and clears the pending result.
    void SaveLevelData(const LevelDataResultEntity& resultEntity);

    void AddSkin(int skinId);
    // Raises ChangeSkin with the id first, then stores it.
    void ChangeSkin(int skinId);
    // A good skin (Quality > 1) not owned, chosen at random; -1 when none is left.
    int GetNoHaveGoodSkinId() const;
    // True while some good skin is not owned (no random draw).
    bool HasNoHaveGoodSkin() const;
    void SetLevelSkinStep(int step);
    // After a win: when a good skin is still missing and LevelSkinStep < Level + 1, sets LevelSkinStep to
    // Level + 1 (saved) and returns the skin bar position LevelSkinStep % 5; none otherwise, so replays of
    // a won level index never advance the bar twice.
    std::optional<int> AdvanceSkinProgress();

    void AddPet(int petId);
    // Stores the id first, then raises ChangePet (the pet follower reads the profile while handling it).
    void ChangePet(int petId);
    // The chosen pet's record, or null when PetId <= 0 or no record has it.
    const PetCfg* GetPlayerPet() const;

    // Toggles sound (Volume 1 <-> 0), sets the sound switch, saves; returns whether sound is now on.
    bool ChanageAudio();
    void SetJoystickSize(float size);

    // True when levelOrder + 1 is a multiple of BossLevel.
    bool IsBossLevel(int levelOrder) const;
    // The 9 boxes of the key chest, or none while fewer than KeyRewardCons keys are held: one box holds
    // -1 (the good skin), every other an index into KeyRewardList, drawn independently.
    std::optional<std::vector<int>> CanKeyBox() const;
    // num different names drawn at random, in draw order: Chinese while the game manager's IsDebug is on
    // (passed by the caller), else English. [Limit: num <= number of name records]
    std::vector<std::string> GetNameArrayByNum(int num, bool isDebug) const;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Shown once, for a few seconds, when a save first fails (every later save retries quietly).
    static constexpr const char* SaveFailedNotice = "进度无法保存";
    static constexpr float SaveFailedNoticeSeconds = 5.0f;
    bool SaveFailedNoticeShowing() const { return _saveNoticeTime > 0; }

private:
    void SaveData();
    // Reads one stored document. One with problems (unreadable, or read member by member around bad members:
    // `mended`) is kept under a new unreadable key, with an error line per problem. False when unreadable.
    bool ReadStored(const std::string& key, const std::string& text, PlayerDataEntity& out, bool& mended);
    void ShowPlayerInfo();
    // The screen showing the profile, if the scene has one.
    static ProfileDisplay* Display();
    void NoticeSaveFailure();

    std::vector<NameCfg> _nameCfgs;
    std::shared_ptr<LevelDataResultEntity> _levelData;
    // The document last written under (or read from) the main key; becomes the backup at the next save.
    std::string _storedText;
    bool _saveNoticeGiven = false;
    float _saveNoticeTime = 0;
};

}  // namespace Tamblewick
