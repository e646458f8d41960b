#include "game/flow/UIManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneSingleton.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Text.h"
#include "game/core/DataManager.h"
#include "game/core/EventUtil.h"
#include "game/screens/BoxAwardPanel.h"
#include "game/screens/RoleListPanel.h"
#include "game/screens/SkinAwardPanel.h"
#include "game/screens/TipsPanel.h"
#include "game/screens/TopKeyPanel.h"

namespace Tamblewick {

ENGINE_COMPONENT(UIManager) {
    type.Field("JoystickTrans", &UIManager::JoystickTrans)
        .Field("variableJoystick", &UIManager::variableJoystick)
        .Field("warnSigns", &UIManager::warnSigns)
        .Field("SeekerSigns", &UIManager::SeekerSigns)
        .Field("levelText", &UIManager::levelText)
        .Field("goldText", &UIManager::goldText)
        .Field("keyText", &UIManager::keyText)
        .Field("topPanel", &UIManager::topPanel)
        .Field("boxAwardPanel", &UIManager::boxAwardPanel)
        .Field("keyPanel", &UIManager::keyPanel)
        .Field("roleListPanel", &UIManager::roleListPanel)
        .Field("SkinAwardPanel", &UIManager::SkinAwardPanel)
        .Field("TipsPanel", &UIManager::TipsPanel);
}

UIManager* UIManager::Instance() { return engine::SceneSingleton<UIManager>::Find(); }

void UIManager::OnDestroy() { engine::SceneSingleton<UIManager>::Unregister(this); }

void UIManager::UpdatePlayerInfo() {
    const int gold = DataManager::Instance()->GetGoldNum();
    goldDisplayNum = gold;
    goldDisplayTarget = gold;
    UpdateKeyNum(false);
}

void UIManager::UpdateGoldNum() {
    goldDisplayTarget = DataManager::Instance()->GetGoldNum();
    // The counting itself belongs to the counting number display; a fall needs none.
    if (goldDisplayTarget < goldDisplayNum) goldDisplayNum = goldDisplayTarget;
}

void UIManager::UpdateKeyNum(bool isShowAnim) {
    keyDisplayNum = DataManager::Instance()->GetKeyNum();
    if (isShowAnim) ++keyDropAnimCount;
    if (TopKeyPanel* k = keyPanel.get()) {
        if (isShowAnim) k->ShowAnim(true);
        else k->UpdateKeyNum();
    }
}

void UIManager::OpenRoleListPanel() {
    if (RoleListPanel* p = roleListPanel.get()) p->Show();
}

void UIManager::ShowSkinAward(int skinId) {
    if (Tamblewick::SkinAwardPanel* p = SkinAwardPanel.get()) p->ShowAward(skinId);
}

void UIManager::ShowMsg(const std::string& msg) {
    if (Tamblewick::TipsPanel* p = TipsPanel.get()) p->Show(msg);
}

void UIManager::ShowOrHideTopPanle(bool isShow) {
    if (engine::GameObject* top = topPanel.get()) top->SetActive(isShow);
    if (TopKeyPanel* k = keyPanel.get()) {
        if (isShow) k->Show();
        else k->Hide();
    }
}

void UIManager::CheckIsShowKeyBox() {
    std::optional<std::vector<int>> boxes = DataManager::Instance()->CanKeyBox();
    if (boxes && boxAwardPanel) {
        boxAwardPanel->Show(*boxes, true);
        return;
    }
    EventUtil::SendMessage(GameEventType::InitLevel);
}

void UIManager::UpdateJoystickSize() {
    joystickScale = 0.5f + 0.5f * DataManager::Instance()->PlayerData.JoystickSize;
    if (JoystickTrans) JoystickTrans->SetLocalScale({joystickScale, joystickScale, joystickScale});
}

}  // namespace Tamblewick

namespace Tamblewick {

void UIManager::LateUpdate() {
    if (levelNum != shownLevel_) {
        shownLevel_ = levelNum;
        if (engine::Text* t = levelText.get()) {
            t->gameObject()->SetActive(levelNum > 0);
            t->text = "第" + std::to_string(levelNum) + "关";
        }
    }
    // The counting animation belongs to the gold display; the label shows where it is going.
    if (goldDisplayTarget != shownGold_) {
        shownGold_ = goldDisplayTarget;
        if (engine::Text* t = goldText.get()) t->text = std::to_string(goldDisplayTarget);
    }
    if (keyDisplayNum != shownKey_) {
        shownKey_ = keyDisplayNum;
        if (engine::Text* t = keyText.get()) t->text = std::to_string(keyDisplayNum);
    }
}

}  // namespace Tamblewick
