/*
 * Passes each call straight to the AdSdkManager singleton, which is created on demand, so the
 * buttons also work without an AdManager.
 */
#include "game/services/Main.h"

#include <functional>

#include "engine/core/ComponentRegistry.h"
#include "game/services/AdSdkManager.h"

namespace Tamblewick {

ENGINE_COMPONENT(Main) {}

namespace {
const std::function<void()>& NoReward() {
    // A function that does nothing, rather than an empty one, can be invoked without a test.
    static const std::function<void()> callback = [] {};
    return callback;
}
}  // namespace

void Main::Start() { AdSdkManager::Instance()->Init(); }
void Main::showChaping() { AdSdkManager::Instance()->showChaping(); }
void Main::showVideo() { AdSdkManager::Instance()->showVideo(NoReward()); }
void Main::showBanner() { AdSdkManager::Instance()->showBanner(AdSdkManager::Banner_TOP); }
void Main::bannerVisible(bool _visible) { AdSdkManager::Instance()->bannerVisible(_visible); }

}  // namespace Tamblewick
