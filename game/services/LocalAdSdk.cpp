/*
 * Answers the ad SDK's operations locally by recording each call and keeping two banner flags.
 * Listeners are called back before the operation returns, so callers must have everything ready
 * beforehand. Record is the shared path: it stores the bare name for CountCalls and adds any
 * detail to the log line only.
 */
#include "game/services/LocalAdSdk.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Log.h"

namespace Tamblewick {

namespace {
// What the stand-in was asked; the running engine keeps it, so a new engine starts with none.
struct State : engine::EngineSystem {
    std::vector<std::string> calls;
    // Stays set when the banner is hidden, which is what lets ShowBannerAgain bring it back.
    bool bannerLoaded = false;
    bool bannerVisible = false;
};
State& state() { return engine::Engine::Get().System<State>(); }
}  // namespace

void LocalAdSdk::Record(const std::string& name, const std::string& detail) {
    state().calls.push_back(name);
    engine::Log::Info("ad sdk: " + name + (detail.empty() ? "" : " " + detail));
}

// This refers to the live list, so it grows with later calls, and iterators into it may become
// invalid.
const std::vector<std::string>& LocalAdSdk::calls() { return state().calls; }
int LocalAdSdk::CountCalls(const std::string& name) {
    const auto& c = state().calls;
    return static_cast<int>(std::count(c.begin(), c.end(), name));
}
bool LocalAdSdk::bannerVisible() { return state().bannerVisible; }

// The parameter is left unnamed and the call recorded without a detail, which keeps the value out
// of the log.
void LocalAdSdk::SetChannel(const std::string&) { Record("SetChannel"); }
void LocalAdSdk::SetDebugLog(bool on) { Record("SetDebugLog", on ? "true" : "false"); }
int LocalAdSdk::GetGDPRDataLevel() {
    Record("GetGDPRDataLevel");
    // Unknown consent alone would ask for authorisation in the EU, but GetUserLocation answers
    // outside it, so AdSdkManager's listener does not ask.
    return ConsentUnknown;
}
bool LocalAdSdk::IsEUTraffic() {
    Record("IsEUTraffic");
    return false;
}
void LocalAdSdk::GetUserLocation(GetLocationListener* listener) {
    Record("GetUserLocation");
    if (listener) listener->didGetUserLocation(LocationOutOfEU);
}
void LocalAdSdk::ShowGdprAuth() { Record("ShowGdprAuth"); }
void LocalAdSdk::Init(const std::string&, const std::string&, InitListener* listener) {
    Record("Init");
    // Runs inside Init, so the three SetUp calls are recorded right after "Init" and before the
    // caller continues.
    if (listener) listener->initSuccess();
}
void LocalAdSdk::SetUpInterstitial(const std::string&) { Record("SetUpInterstitial"); }
void LocalAdSdk::SetUpRewardVideo(const std::string&) { Record("SetUpRewardVideo"); }
void LocalAdSdk::SetUpBanner(const std::string&) { Record("SetUpBanner"); }
void LocalAdSdk::ShowInterstitial() { Record("ShowInterstitial", "(none loaded)"); }
void LocalAdSdk::ShowRewardVideo(const std::function<void()>&) {
    Record("ShowRewardVideo", "(none ready, one requested)");
}
void LocalAdSdk::LoadBanner(int position) {
    Record("LoadBanner", position == 0 ? "top" : "bottom");
    state().bannerLoaded = true;
    state().bannerVisible = true;
}
void LocalAdSdk::ShowBannerAgain() {
    Record("ShowBannerAgain");
    // Without an earlier LoadBanner this stays false, so there is nothing to bring back.
    state().bannerVisible = state().bannerLoaded;
}
void LocalAdSdk::HideBanner() {
    Record("HideBanner");
    state().bannerVisible = false;
}

}  // namespace Tamblewick
