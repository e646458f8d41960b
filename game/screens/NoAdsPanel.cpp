/*
 * Wires two buttons: one closes the ad banner, the other hides the panel.
 */
#include "game/screens/NoAdsPanel.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "game/services/AdManager.h"

namespace Tamblewick {

void NoAdsPanel::Awake() {
    UIItemBase::Awake();
    if (engine::Button* b = closeAdsBtn.get()) b->onClick.AddListener([this] { CloseAds(); });
    if (engine::Button* b = closeBtn.get()) b->onClick.AddListener([this] { Hide(); });
}

// Does not hide the panel itself, and does nothing when there is no AdManager.
void NoAdsPanel::CloseAds() {
    if (AdManager* ad = AdManager::Instance()) ad->CloseBanner();
}

ENGINE_COMPONENT(NoAdsPanel) {
    type.Base<UIItemBase>().Field("closeAdsBtn", &NoAdsPanel::closeAdsBtn).Field("closeBtn", &NoAdsPanel::closeBtn);
}

}  // namespace Tamblewick
