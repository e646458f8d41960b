#include "game/services/AdManager.h"

#include "engine/content/ComponentRegistry.h"
#include "game/services/AdSdkManager.h"

namespace Tamblewick {

ENGINE_COMPONENT(AdManager) {}

engine::Ref<AdManager> AdManager::instance_;

AdManager* AdManager::Instance() { return instance_.get(); }

void AdManager::Awake() {
    instance_ = this;
    AdSdkManager::Instance()->Init();
}

void AdManager::ShowVideo(const std::function<void()>& callback) {
    if (callback) callback();
}

void AdManager::ShowBanner() {}

void AdManager::CloseBanner() { AdSdkManager::Instance()->bannerVisible(false); }

void AdManager::ShowChaping() {}

void AdManager::OpenReview() {}

}  // namespace Tamblewick
