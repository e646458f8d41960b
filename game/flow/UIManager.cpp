#include "game/flow/UIManager.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "game/core/DataManager.h"

namespace Tamblewick {

ENGINE_COMPONENT(UIManager) {
    type.Field("JoystickTrans", &UIManager::JoystickTrans)
        .Field("warnSigns", &UIManager::warnSigns)
        .Field("SeekerSigns", &UIManager::SeekerSigns);
}

engine::Ref<UIManager> UIManager::instance_;

UIManager* UIManager::Instance() {
    if (UIManager* m = instance_.get()) return m;
    instance_ = engine::Engine::Get().FindObjectOfType<UIManager>();
    return instance_.get();
}

void UIManager::OnDestroy() {
    if (instance_.get() == this) instance_.reset();
}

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
}

void UIManager::UpdateJoystickSize() {
    joystickScale = 0.5f + 0.5f * DataManager::Instance()->PlayerData.JoystickSize;
    if (JoystickTrans) JoystickTrans->SetLocalScale({joystickScale, joystickScale, joystickScale});
}

}  // namespace Tamblewick
