#include "game/screens/BoxAwardPanel.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "game/core/DataManager.h"
#include "game/core/EventUtil.h"
#include "game/core/MarkTools.h"
#include "game/core/PrefabsManager.h"
#include "game/screens/BoxAwardItem.h"
#include "game/services/AdManager.h"
#include "game/services/TDManager.h"

namespace Tamblewick {

void BoxAwardPanel::Awake() {
    UIItemBase::Awake();
    if (engine::Button* b = adBtn.get()) b->onClick.AddListener([this] { AddKeyBtnEven(); });
    for (const auto& c : closeBtns)
        if (engine::Button* b = c.get()) b->onClick.AddListener([this] { OnOff(); });
}

void BoxAwardPanel::Show(const std::vector<int>& boxList, bool isNextLevel) {
    gameObject()->SetActive(true);
    _isNextLevel = isNextLevel;
    engine::GridLayoutGroup* grid = boxAwardGrid.get();
    if (grid) MarkTools::RemoveChild(grid->transform(), false);
    _boxes.clear();
    _boxNum = static_cast<int>(boxList.size());
    int skinId = -1;
    PrefabsManager* pm = PrefabsManager::Instance();
    DataManager* dm = DataManager::Instance();
    engine::GameObject* pfb = pm->boxItemUIPfb.get();
    for (int entry : boxList) {
        if (entry == -1) skinId = dm->GetNoHaveGoodSkinId();
        if (!pfb || !grid) continue;
        engine::GameObject* go = engine::Instantiate(pfb, grid->transform());
        if (BoxAwardItem* box = go->GetComponent<BoxAwardItem>()) {
            box->Init(entry, this, skinId);
            _boxes.emplace_back(box);
        }
    }
    if (engine::Image* img = PeopleImg.get()) {
        img->gameObject()->SetActive(skinId != -1);
        if (skinId != -1) img->sprite = pm->GetSkinSpriteBySkinId(skinId);
    }
    ShowCloseButtons(false);
    if (grid) grid->ApplyLayout();
}

void BoxAwardPanel::ShowCloseButtons(bool show) {
    if (engine::GameObject* c = CloseBtnsObj.get()) c->SetActive(show);
}

bool BoxAwardPanel::NothingToOpen() const {
    if (DataManager::Instance()->PlayerData.Key <= 0) return true;
    for (const auto& b : _boxes)
        if (b && b->CanOpen()) return false;
    return true;
}

void BoxAwardPanel::KeyUseEvent() {
    _boxNum -= 1;
    if (DataManager::Instance()->PlayerData.Key <= 0 || _boxNum == 0 || NothingToOpen()) ShowCloseButtons(true);
}

void BoxAwardPanel::AddKeyBtnEven() {
    ShowCloseButtons(false);
    if (AdManager* ad = AdManager::Instance()) ad->ShowVideo([this] { AddKeyEvent(); });
}

void BoxAwardPanel::AddKeyEvent() {
    DataManager::Instance()->UpdateKey(DataManager::Instance()->AdKey);
    if (engine::GameObject* ad = adBtnObj.get()) ad->SetActive(false);
    // Keys granted with every box already open would leave no way out.
    if (NothingToOpen()) ShowCloseButtons(true);
}

void BoxAwardPanel::OnOff() {
    UIItemBase::OnOff();
    if (!gameObject()->activeSelf() && _isNextLevel) EventUtil::SendMessage(GameEventType::InitLevel);
    TDManager::AdVideoEvent("宝箱钥匙", false);
}

ENGINE_COMPONENT(BoxAwardPanel) {
    type.Base<UIItemBase>()
        .Field("boxAwardGrid", &BoxAwardPanel::boxAwardGrid)
        .Field("adBtnObj", &BoxAwardPanel::adBtnObj)
        .Field("CloseBtnsObj", &BoxAwardPanel::CloseBtnsObj)
        .Field("PeopleImg", &BoxAwardPanel::PeopleImg)
        .Field("adBtn", &BoxAwardPanel::adBtn)
        .Field("closeBtns", &BoxAwardPanel::closeBtns);
}

}  // namespace Tamblewick
