#include "game/screens/SkinAwardPanel.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/DataManager.h"
#include "game/core/PrefabsManager.h"
#include "game/services/AdManager.h"
#include "game/services/TDManager.h"

namespace Tamblewick {

void SkinAwardPanel::Awake() {
    UIItemBase::Awake();
    if (engine::Button* b = adBtn.get()) b->onClick.AddListener([this] { AdBtnEvent(); });
    if (engine::Button* b = closeBtn.get()) b->onClick.AddListener([this] { Hide(); });
}

void SkinAwardPanel::ShowAward(int skinId) {
    _skinId = skinId;
    if (engine::Image* img = SkinImg.get()) img->sprite = PrefabsManager::Instance()->GetSkinSpriteBySkinId(skinId);
    Show();
}

void SkinAwardPanel::Show() {
    if (gameObject()->activeSelf()) return;
    UIItemBase::Show();
    if (engine::RectTransform* r = PanelRect.get()) {
        r->SetLocalScale({0.1f, 0.1f, 0.1f});
        engine::DOScale(r, {1, 1, 1}, 1);
        const engine::Vector3 e = r->localEulerAngles();
        engine::DOLocalRotate(r, {e.x, e.y + 1800, e.z}, 1, engine::RotateMode::FastBeyond360)
            .SetEase(engine::Ease::Linear);
    }
}

void SkinAwardPanel::AdBtnEvent() {
    if (AdManager* ad = AdManager::Instance()) ad->ShowVideo([this] { AdEvent(); });
}

void SkinAwardPanel::AdEvent() {
    Hide();
    // An offer made when no skin was left to win (-1) grants nothing.
    if (!PrefabsManager::Instance()->PeopleSkinCfgs.count(_skinId)) return;
    DataManager* dm = DataManager::Instance();
    dm->AddSkin(_skinId);
    dm->ChangeSkin(_skinId);
    TDManager::AdVideoEvent("皮肤奖励", false);
}

ENGINE_COMPONENT(SkinAwardPanel) {
    type.Base<UIItemBase>()
        .Field("PanelRect", &SkinAwardPanel::PanelRect)
        .Field("SkinImg", &SkinAwardPanel::SkinImg)
        .Field("adBtn", &SkinAwardPanel::adBtn)
        .Field("closeBtn", &SkinAwardPanel::closeBtn);
}

}  // namespace Tamblewick
