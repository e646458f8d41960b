/*
 * Registers the scene's ad component, keeps it across scenes and starts the SDKs through
 * AdSdkManager, whose Init ignores repeated calls.
 */
#include "game/services/AdManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneSingleton.h"
#include "game/services/AdSdkManager.h"

namespace Tamblewick {

ENGINE_COMPONENT(AdManager) {}

// Only looks the instance up and passes no way to create one, so callers test the result for null.
AdManager* AdManager::Instance() { return engine::SceneSingleton<AdManager>::Find(); }

void AdManager::Awake() {
    engine::SceneSingleton<AdManager>::Register(this);
    // It sits in the first scene and serves every later one.
    engine::DontDestroyOnLoad(gameObject());
    AdSdkManager::Instance()->Init();
}

void AdManager::ShowVideo(const std::function<void()>& callback) {
    // Calling an empty std::function would throw, hence the test.
    if (callback) callback();
}

void AdManager::ShowBanner() {}

void AdManager::CloseBanner() { AdSdkManager::Instance()->bannerVisible(false); }

void AdManager::ShowChaping() {}

void AdManager::OpenReview() {}

}  // namespace Tamblewick
