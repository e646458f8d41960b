#pragma once
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/core/EventArg.h"
#include "game/core/LevelCfg.h"
#include "game/core/ProfileDisplay.h"

namespace engine {
class Button;
class Dropdown;
class GameObject;
class Joystick;
class RectTransform;
class Text;
}  // namespace engine

namespace Tamblewick {

class BossPanel;
class BoxAwardPanel;
class CountingNumber;
class GamePanel;
class MainPanel;
class ResultPanel;
class SkinAwardPanel;
class TipsPanel;
class TopKeyPanel;
class UIItemBase;

// The screen manager of the game scene: owns the panels and switches them as a level is chosen, prepared,
// played and ended; runs the pre-match count-down, moves on between ordinary, boss and award levels,
// offers the key chest, lends out the name labels and sizes the joystick.
class UIManager : public ProfileDisplay {
public:
    // --- editor fields
    engine::Ref<engine::GameObject> DisableMask;
    engine::Ref<engine::Joystick> variableJoystick;  // the movement stick the player's character reads
    engine::Ref<engine::Transform> JoystickTrans;    // the joystick's display area, scaled by the size setting
    engine::Ref<engine::GameObject> topPanel;
    engine::Ref<CountingNumber> GoldInfoNumber;
    engine::Ref<Tamblewick::MainPanel> mainPanel;
    engine::Ref<Tamblewick::GamePanel> gamePanel;
    engine::Ref<Tamblewick::ResultPanel> resultPanel;
    engine::Ref<Tamblewick::BoxAwardPanel> boxAwardPanel;
    engine::Ref<UIItemBase> roleListPanel, PetListPanel;
    engine::Ref<TopKeyPanel> keyPanel;
    engine::Ref<Tamblewick::BossPanel> bossPanel;
    engine::Ref<UIItemBase> SettingPanel;
    engine::Ref<Tamblewick::SkinAwardPanel> SkinAwardPanel;
    engine::Ref<UIItemBase> NoAdsPanel;
    engine::Ref<Tamblewick::TipsPanel> TipsPanel;
    engine::Ref<engine::GameObject> gudieObj;
    engine::Ref<engine::Transform> gudieAnim;  // the moving hand of the hint
    // Off-screen indicators lent to computer seekers, one slot per seeker of a match (two at most).
    std::vector<engine::Ref<engine::Transform>> warnSigns;
    std::vector<engine::Ref<engine::Transform>> SeekerSigns;
    engine::Ref<engine::Transform> namePoolObj;
    engine::Ref<engine::Dropdown> levelList;
    engine::Ref<engine::Text> countDownText;
    engine::Ref<engine::Button> levelSelectBtn;  // loads the level shown in levelList

    float countDown = 0;
    int countDownAudio = 0;

    // --- what the displays were last asked to show (read by tests and the bot)
    int goldDisplayNum = 0;     // number the gold display shows
    int goldDisplayTarget = 0;  // where the gold display is counting to (equal when not counting)
    int keyDisplayNum = 0;      // number the key display shows
    int keyDropAnimCount = 0;   // drop-in animations of the key display played so far
    float joystickScale = 1;    // uniform scale given to JoystickTrans
    int levelNum = 0;           // level number of the main menu; its label is off at 0
    int peopleTotalNum = 0;     // hider markers of the in-game display
    int guideAnimPlays = 0;     // joystick hints shown
    int caughtPeopleNum = 0;    // hider markers drawn as caught

    // The screen manager of the scene, found on first use; none is created (null when the scene has none).
    static UIManager* Instance();

    // --- panel switching
    void OpenRoleListPanel();
    void ShowSkinAward(int skinId);
    void ShowMsg(const std::string& msg);
    void ShowOrHideTopPanle(bool isShow);
    void OpenOrCloseDisableMask(bool isOpen);

    // --- display updates
    void SetLevelInfo(int levelID);
    void SetPeopleTotalNum(int total);
    void SetCaughtPeopleNum(int caughtNum, bool isSeeker);
    void OverLevelTime(bool isContinue);
    void UpdatePlayerInfo() override;
    void UpdateGoldNum() override;
    void UpdateKeyNum(bool isShowAnim) override;
    void UpdateJoystickSize() override;

    // --- flow
    void NextLevel();
    void CheckIsShowKeyBox();
    void InitLevelList(const std::vector<LevelCfg>& levelEntities);
    void SelectLevelBtn();

    // --- name labels over computer characters
    engine::RectTransform* GetNameText(const std::string& name);
    void ReleaseNameText(engine::RectTransform* nameTextTrans);
    size_t namePoolSize() const { return namePool_.size(); }

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void FixedUpdate() override;

private:
    void InitLevel(const EventArg& obj);
    void PrepareGameEvent(const EventArg& obj);
    void StartGame(const EventArg& obj);
    void GameEnd(const EventArg& obj);
    void PlayGuideAnim();
    bool PlayerIsSeeker() const;

    std::vector<engine::Ref<engine::RectTransform>> namePool_;
};

}  // namespace Tamblewick
