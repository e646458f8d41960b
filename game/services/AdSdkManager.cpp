/*
 * Brings up analytics and the ad SDK in one guarded Init, then forwards ad requests to LocalAdSdk.
 * Init stores the ids first, asks for consent and location next and starts the ad SDK last; the
 * SDK answers through two listener objects owned by this component. A successful start sets up the
 * three ad units from the stored placement ids.
 */
#include "game/services/AdSdkManager.h"

#include <cstdio>
#include <random>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneSingleton.h"
#include "engine/core/Screen.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/services/AnalyticsService.h"
#include "game/services/ConstApp.h"

namespace Tamblewick {

ENGINE_COMPONENT(AdSdkManager) {}

namespace {
// The engine has no version text of its own yet; this names the build the SDKs run on.
constexpr const char* kRuntimeVersion = "Tamblewick engine 1.0";
// Renaming this key would give every existing player a new id and so a new analytics profile.
constexpr const char* kDeviceIdKey = "DeviceId";
}  // namespace

AdSdkManager* AdSdkManager::Instance() {
    // The function passed in is the fallback for when no instance exists; it reuses an object of
    // that name before creating one.
    return engine::SceneSingleton<AdSdkManager>::Instance([] {
        engine::GameObject* go = engine::GameObject::Find("AdSdkManager");
        if (!go) go = engine::GameObject::Create("AdSdkManager");
        engine::DontDestroyOnLoad(go);
        return go->AddComponent<AdSdkManager>();
    });
}

void AdSdkManager::Awake() { engine::SceneSingleton<AdSdkManager>::Register(this); }

void AdSdkManager::OnDestroy() { engine::SceneSingleton<AdSdkManager>::Unregister(this); }

std::string AdSdkManager::DeviceId() {
    std::string id = engine::PlayerPrefs::GetString(kDeviceIdKey);
    if (!id.empty()) return id;
    // Not from the game's generator: a seeded run must not change with whether an id already existed.
    std::random_device rd;
    char buf[40];
    // Lays the random bits out as a version 4 UUID: 0x0abc | 0x4000 gives the group 4abc, and
    // 0x1234 | 0x8000 gives 9234, so the fourth group starts with 8, 9, a or b. The text is 36
    // characters plus the terminator, which fits the buffer.
    std::snprintf(buf, sizeof buf, "%08x-%04x-%04x-%04x-%08x%04x", rd(), rd() & 0xffff, (rd() & 0x0fff) | 0x4000,
                  (rd() & 0x3fff) | 0x8000, rd(), rd() & 0xffff);
    id = buf;
    engine::PlayerPrefs::SetString(kDeviceIdKey, id);
    return id;
}

void AdSdkManager::Init() {
    // AdManager::Awake and Main::Start both call this, so whichever comes second returns here.
    if (isInit) return;
    isInit = true;

    AnalyticsService::Start(ConstApp::Td_appId(), ConstApp::Td_channelId());
    AnalyticsService::SetAnonymousProfile(DeviceId());

    // These must be stored before LocalAdSdk::Init below, because initSuccess runs inside that
    // call and reads the placement ids.
    appId = ConstApp::AdSdk_Android_appId();
    appKey = ConstApp::AdSdk_Android_appKey();
    mPlacementId_rewardvideo_all = ConstApp::AdSdk_Android_mPlacementId_rewardvideo_all();
    mPlacementId_interstitial_all = ConstApp::AdSdk_Android_mPlacementId_interstitial_all();
    mPlacementId_banner_all = ConstApp::AdSdk_Android_mPlacementId_banner_all();

    engine::Log::Info(std::string("Developer Version of the runtime: ") + kRuntimeVersion);
    engine::Log::Info("Developer init sdk");
    engine::Log::Info(" Developer Screen size : {" + std::to_string(engine::Screen::width()) + ", " +
                      std::to_string(engine::Screen::height()) + "}");

    LocalAdSdk::SetChannel(ConstApp::Td_channelId());
    LocalAdSdk::SetDebugLog(false);

    const int consent = LocalAdSdk::GetGDPRDataLevel();
    engine::Log::Info("Developer DataConsent: " + std::to_string(consent));
    engine::Log::Info(std::string("Developer isEUTrafic: ") + (LocalAdSdk::IsEUTraffic() ? "True" : "False"));

    // The SDK is handed a raw pointer, so the listener is owned by a member and outlives this
    // function. It carries the consent level read above, which its callback needs.
    locationListener_ = std::make_unique<GetLocationListener>(consent);
    LocalAdSdk::GetUserLocation(locationListener_.get());

    initListener_ = std::make_unique<InitListener>();
    LocalAdSdk::Init(appId, appKey, initListener_.get());
}

void AdSdkManager::InitListener::initSuccess() {
    engine::Log::Info("Developer Develop callback SDK initSuccess");
    LocalAdSdk::SetUpInterstitial(mPlacementId_interstitial_all);
    LocalAdSdk::SetUpRewardVideo(mPlacementId_rewardvideo_all);
    LocalAdSdk::SetUpBanner(mPlacementId_banner_all);
}

void AdSdkManager::InitListener::initFail(const std::string& msg) {
    engine::Log::Error("Developer callback SDK initFail:" + msg);
}

void AdSdkManager::GetLocationListener::didGetUserLocation(int location) {
    engine::Log::Info("Developer callback didGetUserLocation(): " + std::to_string(location));
    // Consent is asked for only when the user is in the EU and has not answered yet; a known
    // choice, personalised or not, is left alone.
    if (location == LocalAdSdk::LocationInEU && consentLevel_ == LocalAdSdk::ConsentUnknown) LocalAdSdk::ShowGdprAuth();
}

void AdSdkManager::showChaping() { LocalAdSdk::ShowInterstitial(); }

void AdSdkManager::showVideo(const std::function<void()>& callback) { LocalAdSdk::ShowRewardVideo(callback); }

void AdSdkManager::showBanner(int position) { LocalAdSdk::LoadBanner(position); }

void AdSdkManager::bannerVisible(bool visible) {
    // Showing again brings back a banner loaded earlier; loading one is the job of showBanner.
    if (visible) LocalAdSdk::ShowBannerAgain();
    else LocalAdSdk::HideBanner();
}

}  // namespace Tamblewick
