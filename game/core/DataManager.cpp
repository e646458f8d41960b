/*
 * Holds the player's profile, keeps it in the preference store with a backup copy, and answers
 * questions about gold, keys, skins, pets and levels from it. InitPlayerData must come first, and
 * after the skin and wheel tables are loaded, because it reads both. Setters change PlayerData and
 * then call SaveData, which writes the whole profile again. Gains of a running level wait in
 * _levelData, where the getters add them on top, until SaveLevelData books them into the profile.
 */
#include "game/core/DataManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneSingleton.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/DebugText.h"
#include "game/core/AudioManager.h"
#include "game/core/EventUtil.h"
#include "game/core/LevelDataResultEntity.h"
#include "game/core/MarkTools.h"
#include "game/core/PrefabsManager.h"
#include "game/core/ProfileDisplay.h"

namespace Tamblewick {

ENGINE_COMPONENT(DataManager) {
    type.Field("LevelTime", &DataManager::LevelTime)
        .Field("AwardLevelTime", &DataManager::AwardLevelTime)
        .Field("AwardTurnTime", &DataManager::AwardTurnTime)
        .Field("Salvation", &DataManager::Salvation)
        .Field("CaughtGold", &DataManager::CaughtGold)
        .Field("BossLevel", &DataManager::BossLevel)
        .Field("MinPeopleNum", &DataManager::MinPeopleNum)
        .Field("GoldCoin", &DataManager::GoldCoin)
        .Field("GoldBrick", &DataManager::GoldBrick)
        .Field("SpecialItemOrder", &DataManager::SpecialItemOrder)
        .Field("KeyLevelOrder", &DataManager::KeyLevelOrder)
        .Field("AccTime", &DataManager::AccTime)
        .Field("ThroughTime", &DataManager::ThroughTime)
        .Field("InvTime", &DataManager::InvTime)
        .Field("FootPrintTime", &DataManager::FootPrintTime)
        .Field("KeyRewardList", &DataManager::KeyRewardList)
        .Field("AdKey", &DataManager::AdKey)
        .Field("AdLevelTime", &DataManager::AdLevelTime)
        .Field("RoleInitSpeed", &DataManager::RoleInitSpeed)
        .Field("RoleActSpeed", &DataManager::RoleActSpeed)
        .Field("BossSpeed", &DataManager::BossSpeed)
        .Field("AISeekerSenseDis", &DataManager::AISeekerSenseDis)
        .Field("FootPrintDis", &DataManager::FootPrintDis)
        .Field("ObserveSenseDis", &DataManager::ObserveSenseDis)
        .Field("WaitTime", &DataManager::WaitTime)
        .Field("CaughtCoolTime", &DataManager::CaughtCoolTime)
        .Field("RescuedCoolTime", &DataManager::RescuedCoolTime)
        .Field("KeyRewardCons", &DataManager::KeyRewardCons)
        .Field("PetCfgData", &DataManager::PetCfgData);
}

namespace {
// The same threshold serves start-up and the toggle, so the switch and the stored volume cannot
// disagree: 0.01 and below counts as off.
bool SoundOn(float volume) { return std::fabs(volume) > 0.01f; }

bool Contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Counts stop at the int range's ends: a profile may hold any stored number.
int Sat(int a, long long b) { return engine::Mathf::SaturatingAdd(a, b); }
// The first term is widened before the additions, so three large int counts cannot overflow; Sat
// then limits the total to the int range.
long long LevelGold(const LevelDataResultEntity& r) {
    return static_cast<long long>(r.RescuedGold) + r.CollectNum + r.CaughtGold;
}
}  // namespace

DataManager* DataManager::Instance() {
    using Singleton = engine::SceneSingleton<DataManager>;
    return Singleton::Instance([] { return Singleton::AddToNewObject("DataManager"); });
}

void DataManager::Awake() { engine::SceneSingleton<DataManager>::Register(this); }

void DataManager::OnDestroy() { engine::SceneSingleton<DataManager>::Unregister(this); }

// ---- loading and saving -------------------------------------------------------------------------------

bool DataManager::ReadStored(const std::string& key, const std::string& text, PlayerDataEntity& out, bool& mended) {
    std::vector<std::string> problems;
    const bool read = PlayerDataEntity::FromJson(text, std::string("prefs.db ") + key, out, problems);
    // Mended means a profile was produced although some members had problems, so the stored text
    // no longer matches what is in memory. The caller must then save again.
    mended = read && !problems.empty();
    if (problems.empty()) return true;
    for (const std::string& problem : problems) engine::Log::Error("存档有误：" + key + "：" + problem);
    // Never drop a document we could not read as it stands: park it under a fresh key for someone to look at.
    std::string aside;
    // Takes the first free number, so earlier parked documents are not overwritten: with 1 and 2
    // in use, the text goes under number 3.
    for (int n = 1;; ++n) {
        aside = UnreadableKeyPrefix + std::to_string(n);
        if (!engine::PlayerPrefs::HasKey(aside)) break;
    }
    const bool kept = engine::PlayerPrefs::SetString(aside, text);
    engine::Log::Error((read ? "存档已按成员读取：" : "存档无法读取：") + key + "，" +
                       (kept ? "原文已另存为 " + aside : "原文仍在 " + key + "，另存失败"));
    return read;
}

// Tries the main document, then the backup, then a new profile. Empty main text counts as a first
// start and goes straight to a new profile without looking at the backup.
void DataManager::InitPlayerData() {
    const std::string text = engine::PlayerPrefs::GetString(PlayerDataKey);
    PlayerDataEntity loaded;
    // Empty means that no document worth backing up is known; SaveData then leaves the backup key
    // alone.
    _storedText.clear();
    bool mended = false;
    if (text.empty()) {
        loaded = PlayerDataEntity::CreateNew();
    } else if (ReadStored(PlayerDataKey, text, loaded, mended)) {
        // A mended document is kept aside already; the backup keeps the last document read as it stood.
        if (!mended) _storedText = text;
    } else {
        const std::string backup = engine::PlayerPrefs::GetString(BackupKey);
        bool backupMended = false;
        if (!backup.empty() && ReadStored(BackupKey, backup, loaded, backupMended)) {
            engine::Log::Error(std::string("存档已从备份 ") + BackupKey + " 恢复");
            // From here SaveData regards the backup's text as the last good one, so the damaged
            // main document never replaces it under BackupKey.
            if (!backupMended) _storedText = backup;
        } else {
            engine::Log::Error("没有可读的存档备份，已新建存档");
            loaded = PlayerDataEntity::CreateNew();
        }
        // Set even when the backup was read without problems, because the main key still holds the
        // unreadable text and must be rewritten.
        mended = true;
    }
    PlayerData = std::move(loaded);
    // Runs whichever way the profile was obtained, and before any save below can write it.
    PlayerData.RepairData();
    // Told at once, not at the first change, that nothing of this run will be kept.
    if (!engine::PlayerPrefs::CanWrite()) NoticeSaveFailure();
    // Replace an unreadable or mended main document now, so the next start does not park it again.
    if (mended) SaveData();

    // At most one free skin per start-up: the first of the list not yet owned.
    for (const PeopleSkinCfg& skin : PrefabsManager::Instance()->PeopleConfigEntities) {
        // With free skins 3 and 7 both unowned, this start adds 3 and the next one adds 7.
        if (skin.Price == 0 && !Contains(PlayerData.Skins, skin.Id)) {
            PlayerData.Skins.push_back(skin.Id);
            SaveData();
            break;
        }
    }

    ShowPlayerInfo();
    // Comes after the free skin is granted, since the wheel slots depend on which skins are owned.
    UpdateSkinCfgs();
    AudioManager::AllowPlay = SoundOn(PlayerData.Volume);
}

// Looked up at each use instead of being kept; callers test for null, so the profile works without
// a display in the scene.
ProfileDisplay* DataManager::Display() { return engine::SceneSingleton<ProfileDisplay>::Find(); }

void DataManager::ShowPlayerInfo() {
    if (ProfileDisplay* ui = Display()) {
        ui->UpdatePlayerInfo();
        ui->UpdateJoystickSize();
    }
}

void DataManager::SaveData() {
    const std::string text = PlayerData.ToJson();
    // Backup first: if the main write is lost, the previous good document is still there.
    if (!_storedText.empty() && _storedText != text) engine::PlayerPrefs::SetString(BackupKey, _storedText);
    // With A stored and B new, A goes to the backup and then B to the main key. If the second
    // write fails, _storedText stays A, so the next save protects A again and not the unwritten B.
    if (engine::PlayerPrefs::SetString(PlayerDataKey, text)) {
        _storedText = text;
        return;
    }
    // The store keeps the failed write and retries it with the next save and at exit.
    NoticeSaveFailure();
}

void DataManager::NoticeSaveFailure() {
    // Saves can fail many times in a row; the flag is not cleared here, so the log line and the
    // on-screen notice come once.
    if (_saveNoticeGiven) return;
    _saveNoticeGiven = true;
    _saveNoticeTime = SaveFailedNoticeSeconds;
    engine::Log::Error(std::string(SaveFailedNotice) + "：每次保存都会重试");
}

void DataManager::Update() {
    if (_saveNoticeTime <= 0) return;
    // Unscaled time lets the notice run out even while the game's time scale is zero. The text is
    // drawn anew each frame until then.
    _saveNoticeTime -= engine::Time::unscaledDeltaTime();
    engine::DebugText::Draw(24, 96, SaveFailedNotice, 32, engine::Color(1, 0.35f, 0.3f, 1));
}

// ---- tables held here ---------------------------------------------------------------------------------

void DataManager::UpdateSkinCfgs() {
    // While a skin of Quality above 1 is still unowned, the wheel stays as loaded. Afterwards
    // slots of Type 0 are rewritten in memory, and a repeated call finds none left to change.
    if (HasNoHaveGoodSkin()) return;
    for (TurnAwardCfg& slot : TurnAwardCfgs) {
        if (slot.Type == 0) {
            slot.Type = 2;
            slot.Value = 500;
        }
    }
}

// ---- gold, keys, progress -----------------------------------------------------------------------------

int DataManager::GetGoldNum() const {
    // Between InitLevelData and SaveLevelData the level's gold is shown but not yet owned: 100 in
    // the profile and 20 + 5 + 10 in the level read as 135.
    if (!_levelData) return PlayerData.Gold;
    return Sat(PlayerData.Gold, LevelGold(*_levelData));
}

void DataManager::UpdateGoldNum(int num) {
    // A negative `num` spends, and the balance stops at 0: 30 with -50 gives 0, not -20.
    PlayerData.Gold = std::max(0, Sat(PlayerData.Gold, num));
    SaveData();
    if (ProfileDisplay* ui = Display()) ui->UpdateGoldNum();
}

int DataManager::GetKeyNum() const { return Sat(PlayerData.Key, _levelData ? _levelData->Key : 0); }

void DataManager::UpdateKey(int keyNum) {
    PlayerData.Key = Sat(PlayerData.Key, keyNum);
    if (ProfileDisplay* ui = Display()) ui->UpdateKeyNum(false);
    SaveData();
}

void DataManager::SetLevel(int level) {
    // Progress counts from 0; a record numbered 0 or below starts from the first level.
    PlayerData.Level = std::max(0, level);
    // Found items belong to one level, so the list starts empty again whenever the level changes.
    PlayerData.CurLevetItem = std::vector<int>();
    SaveData();
}

void DataManager::SetAdItem(ItemType item) {
    PlayerData.AdItem = item;
    SaveData();
}

int DataManager::NextLevel() {
    PlayerData.Level = Sat(PlayerData.Level, 1);
    PlayerData.CurLevetItem = std::vector<int>();
    SaveData();
    return PlayerData.Level;
}

std::vector<int>& DataManager::GetLevelItemInfo() {
    // The list is optional in the profile, so it is created on first use. The caller gets a
    // reference into PlayerData: edits count at once but reach the store only with the next
    // SaveData.
    if (!PlayerData.CurLevetItem) PlayerData.CurLevetItem = std::vector<int>();
    return *PlayerData.CurLevetItem;
}

void DataManager::InitLevelData(std::shared_ptr<LevelDataResultEntity> resultEntity) {
    // The object is shared with its owner, so counts added during play show up at once in
    // GetGoldNum and GetKeyNum. With null, both report the profile alone.
    _levelData = std::move(resultEntity);
}

void DataManager::SaveLevelData(const LevelDataResultEntity& resultEntity) {
    PlayerData.Gold = Sat(PlayerData.Gold, LevelGold(resultEntity));
    PlayerData.Key = Sat(PlayerData.Key, resultEntity.Key);
    std::vector<int>& found = GetLevelItemInfo();
    found.insert(found.end(), resultEntity.CurLevetItem.begin(), resultEntity.CurLevetItem.end());
    SaveData();
    // Without this the getters would count the level twice: 100 + 35 is now 135 in the profile,
    // and must not become 170. It stands last because `resultEntity` may be the very object
    // released here.
    _levelData.reset();
}

// ---- skins and pets -----------------------------------------------------------------------------------

void DataManager::AddSkin(int skinId) {
    // The skin must be in the list before UpdateSkinCfgs looks for unowned ones, and the save
    // comes last to include it.
    PlayerData.Skins.push_back(skinId);
    UpdateSkinCfgs();
    SaveData();
}

void DataManager::ChangeSkin(int skinId) {
    EventUtil::SendMessage(GameEventType::ChangeSkin, EventArg(skinId));
    PlayerData.SkinId = skinId;
    SaveData();
}

bool DataManager::HasNoHaveGoodSkin() const {
    for (const PeopleSkinCfg& skin : PrefabsManager::Instance()->PeopleConfigEntities)
        if (skin.Quality > 1 && !Contains(PlayerData.Skins, skin.Id)) return true;
    return false;
}

int DataManager::GetNoHaveGoodSkinId() const {
    std::vector<int> missing;
    for (const PeopleSkinCfg& skin : PrefabsManager::Instance()->PeopleConfigEntities)
        if (skin.Quality > 1 && !Contains(PlayerData.Skins, skin.Id)) missing.push_back(skin.Id);
    // -1 tells the caller that every skin of Quality above 1 is owned; it also keeps the random
    // pick away from an empty list.
    if (missing.empty()) return -1;
    return missing[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(missing.size())))];
}

void DataManager::SetLevelSkinStep(int step) {
    PlayerData.LevelSkinStep = step;
    SaveData();
}

std::optional<int> DataManager::AdvanceSkinProgress() {
    const int step = Sat(PlayerData.Level, 1);
    // LevelSkinStep remembers the last level that counted, so a second call at the same level
    // returns nothing. The same holds once no skin of Quality above 1 is missing.
    if (!HasNoHaveGoodSkin() || PlayerData.LevelSkinStep >= step) return std::nullopt;
    SetLevelSkinStep(step);
    // The result runs in a cycle from 0 to 4: at Level 6 the step is 7, which gives 2; at Level 4
    // it is 5, which gives 0.
    return PlayerData.LevelSkinStep % 5;
}

void DataManager::AddPet(int petId) {
    // The optional list must exist before push_back can go through it.
    if (!PlayerData.Pets) PlayerData.Pets = std::vector<int>();
    PlayerData.Pets->push_back(petId);
    UpdateSkinCfgs();
    SaveData();
}

void DataManager::ChangePet(int petId) {
    PlayerData.PetId = petId;
    EventUtil::SendMessage(GameEventType::ChangePet, EventArg(petId));
    SaveData();
}

const PetCfg* DataManager::GetPlayerPet() const {
    // A PetId of 0 or below means no pet. The pointer returned further down leads into PetCfgData,
    // so it must not outlive that table.
    if (PlayerData.PetId <= 0 || !PetCfgData) return nullptr;
    for (const PetCfg& pet : PetCfgData->PetCfgs)
        if (pet.Id == PlayerData.PetId) return &pet;
    return nullptr;
}

// ---- settings -----------------------------------------------------------------------------------------

bool DataManager::ChanageAudio() {
    // The volume flips between two values only: a stored 0.4 becomes 0, and the next call makes it
    // 1.
    PlayerData.Volume = SoundOn(PlayerData.Volume) ? 0.0f : 1.0f;
    AudioManager::AllowPlay = SoundOn(PlayerData.Volume);
    SaveData();
    return AudioManager::AllowPlay;
}

void DataManager::SetJoystickSize(float size) {
    PlayerData.JoystickSize = size;
    SaveData();
}

// ---- progression rules --------------------------------------------------------------------------------

bool DataManager::IsBossLevel(int levelOrder) const {
    // BossLevel is at least 1 in any sane scene; 0 would divide by zero, so it means "no boss levels".
    if (BossLevel <= 0) return false;
    // Orders count from 0, so 1 is added first: with BossLevel 5, orders 4 and 9 are boss levels.
    // The wider type keeps that addition from overflowing at the top of the int range.
    return (static_cast<long long>(levelOrder) + 1) % BossLevel == 0;
}

std::optional<std::vector<int>> DataManager::CanKeyBox() const {
    // Only tests the balance; the keys are not taken here.
    if (PlayerData.Key < KeyRewardCons) return std::nullopt;
    std::vector<int> boxes(9);
    // Exactly one of the nine boxes gets -1, and the others get an index into KeyRewardList, where
    // the same reward may turn up more than once. If skinBox is 4, boxes[4] is -1.
    const int skinBox = engine::Random::Range(0, 9);
    for (int i = 0; i < 9; ++i)
        boxes[static_cast<size_t>(i)] =
            i == skinBox ? -1 : engine::Random::Range(0, static_cast<int>(KeyRewardList.size()));
    return boxes;
}

std::vector<std::string> DataManager::GetNameArrayByNum(int num, bool isDebug) const {
    std::vector<std::string> names;
    // The numbers drawn are used directly as positions in _nameCfgs, so the table's size is passed
    // as their range.
    for (int index : MarkTools::RandomCountNumber(static_cast<int>(_nameCfgs.size()), num)) {
        const NameCfg& cfg = _nameCfgs[static_cast<size_t>(index)];
        names.push_back(isDebug ? cfg.Chinese : cfg.English);
    }
    return names;
}

}  // namespace Tamblewick
