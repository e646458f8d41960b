#include "game/screens/TurntabelPanel.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/flow/UIManager.h"
#include "game/screens/CountingNumber.h"

namespace Tamblewick {

ENGINE_COMPONENT(TurntabelPanel) {
    type.Base<UIItemBase>()
        .Field("GoldNumNumber", &TurntabelPanel::GoldNumNumber)
        .Field("nextBtn", &TurntabelPanel::nextBtn);
}

void TurntabelPanel::Awake() {
    UIItemBase::Awake();
    if (engine::Button* b = nextBtn.get())
        b->onClick.AddListener([] {
            if (UIManager* ui = UIManager::Instance()) ui->NextLevel();
        });
}

void TurntabelPanel::Show() {
    UIItemBase::Show();
    if (UIManager* ui = UIManager::Instance()) ui->ShowOrHideTopPanle(false);
}

void TurntabelPanel::Hide() {
    UIItemBase::Hide();
    if (UIManager* ui = UIManager::Instance()) ui->ShowOrHideTopPanle(true);
}

void TurntabelPanel::ShowAndGetTurnAward(int goldNum) {
    Show();
    _goldNum = goldNum;
    if (CountingNumber* n = GoldNumNumber.get()) n->ChangeTo(goldNum);
}

}  // namespace Tamblewick
