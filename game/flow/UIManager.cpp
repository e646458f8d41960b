/*
 * Switches the game scene's panels in answer to four game events and keeps the numbers the
 * displays were last asked to show. InitLevel loads a level, PrepareGameEvent starts the
 * count-down that FixedUpdate runs, StartGame opens the in-game panel, and GameEnd hands the
 * level's result to the result panel. NextLevel picks the next level type, and CheckIsShowKeyBox
 * then opens the chest or sends InitLevel, which begins the round again. Panel references may be
 * empty and are tested before use, while the event handlers need GameManager to exist.
 */
#include "game/flow/UIManager.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneSingleton.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/AudioManager.h"
#include "game/core/DataManager.h"
#include "game/core/EventUtil.h"
#include "game/core/PrefabsManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/MainPanel.h"
#include "game/match/GamePanel.h"
#include "game/match/LevelController.h"
#include "game/screens/BossPanel.h"
#include "game/screens/BoxAwardPanel.h"
#include "game/screens/CountingNumber.h"
#include "game/screens/ResultPanel.h"
#include "game/screens/SkinAwardPanel.h"
#include "game/screens/TipsPanel.h"
#include "game/screens/TopKeyPanel.h"
#include "game/services/AdManager.h"

namespace Tamblewick {

ENGINE_COMPONENT(UIManager) {
    type.Field("DisableMask", &UIManager::DisableMask)
        .Field("variableJoystick", &UIManager::variableJoystick)
        .Field("JoystickTrans", &UIManager::JoystickTrans)
        .Field("topPanel", &UIManager::topPanel)
        .Field("GoldInfoNumber", &UIManager::GoldInfoNumber)
        .Field("mainPanel", &UIManager::mainPanel)
        .Field("gamePanel", &UIManager::gamePanel)
        .Field("resultPanel", &UIManager::resultPanel)
        .Field("boxAwardPanel", &UIManager::boxAwardPanel)
        .Field("roleListPanel", &UIManager::roleListPanel)
        .Field("PetListPanel", &UIManager::PetListPanel)
        .Field("keyPanel", &UIManager::keyPanel)
        .Field("bossPanel", &UIManager::bossPanel)
        .Field("SettingPanel", &UIManager::SettingPanel)
        .Field("SkinAwardPanel", &UIManager::SkinAwardPanel)
        .Field("NoAdsPanel", &UIManager::NoAdsPanel)
        .Field("TipsPanel", &UIManager::TipsPanel)
        .Field("gudieObj", &UIManager::gudieObj)
        .Field("gudieAnim", &UIManager::gudieAnim)
        .Field("warnSigns", &UIManager::warnSigns)
        .Field("SeekerSigns", &UIManager::SeekerSigns)
        .Field("namePoolObj", &UIManager::namePoolObj)
        .Field("levelList", &UIManager::levelList)
        .Field("countDownText", &UIManager::countDownText)
        .Field("levelSelectBtn", &UIManager::levelSelectBtn);
}

namespace {
template <class P>
void HidePanel(const engine::Ref<P>& p) {
    if (P* panel = p.get()) panel->Hide();
}
template <class P>
void ShowPanel(const engine::Ref<P>& p) {
    if (P* panel = p.get()) panel->Show();
}
void SetActive(const engine::Ref<engine::GameObject>& go, bool on) {
    if (engine::GameObject* g = go.get()) g->SetActive(on);
}
}  // namespace

UIManager* UIManager::Instance() { return engine::SceneSingleton<UIManager>::Find(); }

void UIManager::Awake() {
    engine::SceneSingleton<UIManager>::Register(this);
    if (engine::Button* b = levelSelectBtn.get()) b->onClick.AddListener([this] { SelectLevelBtn(); });
}

void UIManager::OnDestroy() { engine::SceneSingleton<UIManager>::Unregister(this); }

void UIManager::OnEnable() {
    EventUtil::AddListener(GameEventType::InitLevel, EventHandler::Bind(this, &UIManager::InitLevel));
    EventUtil::AddListener(GameEventType::Prepare, EventHandler::Bind(this, &UIManager::PrepareGameEvent));
    EventUtil::AddListener(GameEventType::StartGame, EventHandler::Bind(this, &UIManager::StartGame));
    EventUtil::AddListener(GameEventType::EndGame, EventHandler::Bind(this, &UIManager::GameEnd));
}

void UIManager::OnDisable() {
    EventUtil::RemoveListener(GameEventType::InitLevel, EventHandler::Bind(this, &UIManager::InitLevel));
    EventUtil::RemoveListener(GameEventType::Prepare, EventHandler::Bind(this, &UIManager::PrepareGameEvent));
    EventUtil::RemoveListener(GameEventType::StartGame, EventHandler::Bind(this, &UIManager::StartGame));
    EventUtil::RemoveListener(GameEventType::EndGame, EventHandler::Bind(this, &UIManager::GameEnd));
}

// The hiding pass has to come before the chest is offered, since it hides boxAwardPanel as well.
// With the label off, FixedUpdate leaves the count-down alone until PrepareGameEvent.
void UIManager::Start() {
    // 1.
    countDown = 0;
    ShowPanel(mainPanel);
    ShowPanel(keyPanel);
    SetActive(topPanel, true);
    // 2.
    HidePanel(gamePanel);
    HidePanel(resultPanel);
    HidePanel(boxAwardPanel);
    HidePanel(roleListPanel);
    HidePanel(PetListPanel);
    HidePanel(bossPanel);
    HidePanel(SettingPanel);
    HidePanel(NoAdsPanel);
    HidePanel(TipsPanel);
    SetActive(gudieObj, false);
    SetActive(DisableMask, false);
    if (engine::Text* t = countDownText.get()) t->gameObject()->SetActive(false);
    // 3.
    namePool_.clear();
    // 4.
    if (DataManager* dm = DataManager::Instance())
        if (auto boxes = dm->CanKeyBox())
            if (BoxAwardPanel* chest = boxAwardPanel.get()) chest->Show(*boxes, false);
}

bool UIManager::PlayerIsSeeker() const {
    LevelController* level = GameManager::Instance()->CurLevelCtrl();
    return level && level->PlayerIsSeeker();
}

void UIManager::InitLevel(const EventArg&) {
    GameManager* gm = GameManager::Instance();
    gm->LoadLevelSceneWithLevelOpr();
    HidePanel(resultPanel);
    HidePanel(gamePanel);
    if (gm->LevelType == LevelType::Normal) {
        ShowPanel(mainPanel);
        ShowPanel(keyPanel);
        SetActive(topPanel, true);
    }
}

void UIManager::PrepareGameEvent(const EventArg&) {
    HidePanel(mainPanel);
    HidePanel(keyPanel);
    // FixedUpdate counts these seconds down for as long as the label is active; without
    // countDownText nothing runs them down.
    countDown = GameManager::Instance()->LevelType == LevelType::Normal ? 3.0f : 5.0f;
    // Every count-down ticks its first number, whatever the last one of the previous match was.
    countDownAudio = 0;
    if (engine::Text* t = countDownText.get()) {
        t->text = std::to_string(static_cast<int>(countDown));
        t->gameObject()->SetActive(true);
    }
    // A hider gets the joystick hint now and a seeker gets it in StartGame, so a match shows it
    // once if the role stays the same. With no current level the player counts as a hider.
    if (!PlayerIsSeeker()) PlayGuideAnim();
}

void UIManager::StartGame(const EventArg&) {
    ShowPanel(gamePanel);
    HidePanel(resultPanel);
    // FixedUpdate sends nothing when it reaches zero; the match begins with this event, and any
    // time left is dropped here.
    countDown = 0;
    if (engine::Text* t = countDownText.get()) t->gameObject()->SetActive(false);
    if (PlayerIsSeeker()) PlayGuideAnim();
}

void UIManager::GameEnd(const EventArg&) {
    DataManager* dm = DataManager::Instance();
    if (AdManager* ad = AdManager::Instance()) {
        if (dm->PlayerData.Level != 0) ad->ShowChaping();
        else ad->OpenReview();
    }
    if (LevelController* level = GameManager::Instance()->CurLevelCtrl()) {
        LevelDataResultEntity& result = level->GetResult();
        if (ResultPanel* panel = resultPanel.get()) panel->Show(result);
    }
    SetActive(gudieObj, false);
}

void UIManager::FixedUpdate() {
    if (engine::Text* t = countDownText.get(); t && t->gameObject()->activeSelf()) {
        if (countDown > 0) {
            // Rounding up keeps each number on screen for its whole second: 3.0 down to just above
            // 2.0 reads 3, and 0.4 still reads 1. As countDown is above zero, n is at least 1 and
            // cannot equal the 0 set in PrepareGameEvent, so the first number ticks too; later
            // steps with the same n are silent.
            const int n = static_cast<int>(std::ceil(countDown));
            if (n != countDownAudio) {
                countDownAudio = n;
                if (AudioManager* audio = AudioManager::Instance()) audio->PlayCountDown();
            }
            t->text = std::to_string(n);
            countDown -= engine::Time::fixedDeltaTime();
        } else {
            t->gameObject()->SetActive(false);
        }
    }
    if (engine::GameObject* hint = gudieObj.get(); hint && hint->activeSelf()) {
        if (engine::Joystick* stick = variableJoystick.get()) {
            const float h = stick->Horizontal(), v = stick->Vertical();
            // The length of the stick vector counts, not either axis alone: 0.08 on both gives
            // about 0.113 and clears the hint.
            if (std::sqrt(h * h + v * v) >= 0.1f) hint->SetActive(false);
        }
    }
}

void UIManager::PlayGuideAnim() {
    engine::GameObject* hint = gudieObj.get();
    if (!hint) return;
    hint->SetActive(true);
    ++guideAnimPlays;
    if (engine::Transform* hand = gudieAnim.get()) {
        // The hint can be played again while its endless tween still runs. Killing that one and
        // resetting the scale makes the new punch start from full size, not from whatever size the
        // old one had reached.
        engine::Tweens::Kill(hand);
        hand->SetLocalScale(engine::Vector3::one());
        engine::DOPunchScale(hand, {0.25f, 0.25f, 0}, 1.0f, 2, 0).SetLoops(-1);
    }
}

// --- moving on

void UIManager::NextLevel() {
    GameManager* gm = GameManager::Instance();
    DataManager* dm = DataManager::Instance();
    const int L = dm->PlayerData.Level;
    // Going from an ordinary level to a boss one returns early with the boss panel open and no
    // InitLevel sent, so the level is not loaded from here.
    if (gm->LevelType == LevelType::Normal && dm->IsBossLevel(L + 1)) {
        dm->NextLevel();
        gm->LevelType = LevelType::Boss;
        ShowPanel(bossPanel);
        return;
    }
    // The level number moves on when a boss level is left but not when an award level is. If
    // IsBossLevel(5) holds and DataManager's NextLevel adds one, the steps run: ordinary 4, boss
    // 5, award 6, ordinary 6.
    if (gm->LevelType == LevelType::Boss) {
        dm->NextLevel();
        gm->LevelType = LevelType::Award;
    } else if (gm->LevelType == LevelType::Award) {
        gm->LevelType = LevelType::Normal;
    } else {
        dm->NextLevel();
    }
    CheckIsShowKeyBox();
}

void UIManager::CheckIsShowKeyBox() {
    // While the chest is offered InitLevel is not sent from here, so the next level waits. If the
    // chest panel is missing, the message goes out even though boxes are due.
    if (auto boxes = DataManager::Instance()->CanKeyBox())
        if (BoxAwardPanel* chest = boxAwardPanel.get()) {
            chest->Show(*boxes, true);
            return;
        }
    EventUtil::SendMessage(GameEventType::InitLevel);
}

// --- panels

void UIManager::OpenRoleListPanel() { ShowPanel(roleListPanel); }

void UIManager::ShowSkinAward(int skinId) {
    // The field has the same name as the class and hides it in here, so the type needs its
    // namespace in front. The same holds for TipsPanel below.
    if (Tamblewick::SkinAwardPanel* p = SkinAwardPanel.get()) p->ShowAward(skinId);
}

void UIManager::ShowMsg(const std::string& msg) {
    if (Tamblewick::TipsPanel* p = TipsPanel.get()) p->Show(msg);
}

// Not symmetric: hiding takes gamePanel away as well, and showing does not bring it back.
void UIManager::ShowOrHideTopPanle(bool isShow) {
    SetActive(topPanel, isShow);
    if (isShow) {
        ShowPanel(keyPanel);
    } else {
        HidePanel(keyPanel);
        HidePanel(gamePanel);
    }
}

void UIManager::OpenOrCloseDisableMask(bool isOpen) { SetActive(DisableMask, isOpen); }

// --- displays

void UIManager::SetLevelInfo(int levelID) {
    // The number is stored even without a panel, so readers of levelNum see the request either
    // way; the two setters below work alike.
    levelNum = levelID;
    if (Tamblewick::MainPanel* menu = mainPanel.get()) menu->SetLevelInfo(levelID);
}

void UIManager::SetPeopleTotalNum(int total) {
    peopleTotalNum = total;
    if (GamePanel* p = gamePanel.get()) p->SetPeopleTotalNum(total);
}

void UIManager::SetCaughtPeopleNum(int caughtNum, bool isSeeker) {
    caughtPeopleNum = caughtNum;
    if (GamePanel* p = gamePanel.get()) p->UpdateCaughtInfo(caughtNum, isSeeker);
}

void UIManager::OverLevelTime(bool isContinue) {
    if (GamePanel* p = gamePanel.get()) p->OverLevelTime(isContinue);
}

void UIManager::UpdatePlayerInfo() {
    const int gold = DataManager::Instance()->GetGoldNum();
    goldDisplayNum = gold;
    goldDisplayTarget = gold;
    if (CountingNumber* n = GoldInfoNumber.get())
        if (n->Init(gold)) n->ChangeTo(gold);
    UpdateKeyNum(false);
}

// With 100 shown, a new amount of 150 leaves goldDisplayNum at 100 and moves only the target,
// while 40 sets both to 40 at once.
void UIManager::UpdateGoldNum() {
    goldDisplayTarget = DataManager::Instance()->GetGoldNum();
    // A rise is counted up by the display; a fall needs none.
    if (goldDisplayTarget < goldDisplayNum) goldDisplayNum = goldDisplayTarget;
    if (CountingNumber* n = GoldInfoNumber.get()) n->ChangeTo(goldDisplayTarget);
}

void UIManager::UpdateKeyNum(bool isShowAnim) {
    keyDisplayNum = DataManager::Instance()->GetKeyNum();
    if (isShowAnim) ++keyDropAnimCount;
    if (TopKeyPanel* keys = keyPanel.get()) {
        if (isShowAnim) keys->ShowAnim(true);
        else keys->UpdateKeyNum();
    }
}

void UIManager::UpdateJoystickSize() {
    // A size setting of 0 still leaves a half-size stick, 0.5 gives 0.75 and 1 gives full size.
    joystickScale = 0.5f + 0.5f * DataManager::Instance()->PlayerData.JoystickSize;
    if (JoystickTrans) JoystickTrans->SetLocalScale({joystickScale, joystickScale, joystickScale});
}

// --- debug level chooser

void UIManager::InitLevelList(const std::vector<LevelCfg>& levelEntities) {
    engine::Dropdown* list = levelList.get();
    if (!list) return;
    // Old titles are cleared first, as AddOptions appends. Selecting 0 keeps an index from a
    // longer old list from pointing past the new one, and does so without waking the change
    // listeners.
    list->ClearOptions();
    std::vector<std::string> titles;
    titles.reserve(levelEntities.size());
    for (const LevelCfg& cfg : levelEntities) titles.push_back(cfg.Title);
    list->AddOptions(titles);
    list->SetValueWithoutNotify(0);
    list->RefreshShownValue();
}

void UIManager::SelectLevelBtn() {
    engine::Dropdown* list = levelList.get();
    if (!list || list->options.empty()) return;
    // An empty list was turned away above because std::clamp needs an upper bound that is not
    // below the lower one. With 3 options, a value of 7 becomes 2.
    const int i = std::clamp(list->value, 0, static_cast<int>(list->options.size()) - 1);
    GameManager::Instance()->Temp_LoadLevelScene(list->options[static_cast<size_t>(i)]);
}

// --- name labels

engine::RectTransform* UIManager::GetNameText(const std::string& name) {
    while (!namePool_.empty() && !namePool_.front()) namePool_.erase(namePool_.begin());
    // The loop above dropped dead references from the front, so the pool is now empty or starts
    // with a live label. A new label is made only when it is empty; without the prefab the result
    // is null, which callers must expect.
    if (namePool_.empty()) {
        engine::GameObject* pfb = PrefabsManager::Instance()->nameTextUIPfb.get();
        if (!pfb) return nullptr;
        engine::GameObject* label = engine::Instantiate(pfb, namePoolObj.get());
        if (engine::Text* t = label->GetComponentInChildren<engine::Text>(true)) t->text = name;
        return dynamic_cast<engine::RectTransform*>(label->transform());
    }
    // Labels are reused in the order they were released. The pointer is taken before the erase,
    // which destroys the reference it is read from.
    engine::RectTransform* label = namePool_.front().get();
    namePool_.erase(namePool_.begin());
    if (engine::Text* t = label->gameObject()->GetComponentInChildren<engine::Text>(true)) t->text = name;
    return label;
}

void UIManager::ReleaseNameText(engine::RectTransform* nameTextTrans) {
    if (!nameTextTrans) return;
    // Hand back a label once per loan: a second call would put it in the pool twice and lend it to
    // two characters.
    namePool_.emplace_back(nameTextTrans);
    nameTextTrans->gameObject()->SetActive(false);
}

}  // namespace Tamblewick
