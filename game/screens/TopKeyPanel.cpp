#include "game/screens/TopKeyPanel.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "game/core/DataManager.h"

namespace Tamblewick {

ENGINE_COMPONENT(TopKeyPanel) { type.Base<UIItemBase>().Field("keyNumLab", &TopKeyPanel::keyNumLab); }

void TopKeyPanel::Awake() { UIItemBase::Awake(); }

void TopKeyPanel::Show() {
    UIItemBase::Show();
    if (engine::Text* t = keyNumLab.get()) t->text = std::to_string(DataManager::Instance()->GetKeyNum());
}

void TopKeyPanel::Refresh(int num, bool isAnim) {
    if (engine::Text* t = keyNumLab.get()) t->text = std::to_string(num);
    if (isAnim) ShowAnim(true);
}

void TopKeyPanel::ShowAnim(bool isAnim) {
    Show();
    if (!isAnim) return;
    ++drops_;
    drop_.Kill();
    drop_ = engine::DOPunchScale(transform(), {0.3f, 0.3f, 0.3f}, 0.5f, 2, 0);
}

}  // namespace Tamblewick
