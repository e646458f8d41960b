/*
 * Tests the ad facade and the SDK manager behind it against a local SDK that records each call by
 * name. Adding the facade in SetUp already starts both SDKs, so the recorded list is not empty
 * when a test begins. The tests then check which requests reach the SDK and which are answered
 * without it.
 */
#include <gtest/gtest.h>

#include "engine/storage/PlayerPrefs.h"
#include "game/core/CoreFixture.h"
#include "game/services/AdManager.h"
#include "game/services/AdSdkManager.h"
#include "game/services/AnalyticsService.h"
#include "game/services/LocalAdSdk.h"

namespace Tamblewick::test {
namespace {

class AdServicesTest : public CoreFixture {
protected:
    AdManager* ads = nullptr;
    void SetUp() override {
        CoreFixture::SetUp();
        ads = engine::GameObject::Create("Ads")->AddComponent<AdManager>();
    }
};

TEST_F(AdServicesTest, CreatingTheFacadeStartsBothSdksOnce) {
    ASSERT_EQ(AdManager::Instance(), ads);
    AdSdkManager* sdk = AdSdkManager::Instance();
    EXPECT_EQ(sdk->gameObject()->name, "AdSdkManager");
    EXPECT_TRUE(sdk->initialised());
    EXPECT_TRUE(AnalyticsService::started());
    // Further calls must be ignored once start-up is done; the recorded count stays at 1.
    sdk->Init();
    sdk->Init();
    EXPECT_EQ(LocalAdSdk::CountCalls("Init"), 1);
    // The order matters as well as the content: the channel, debug and consent queries come before
    // Init, and the ad types are set up after it. Comparing the complete list also catches a
    // repeated or additional call.
    const std::vector<std::string> expected{"SetChannel",        "SetDebugLog",      "GetGDPRDataLevel",
                                            "IsEUTraffic",       "GetUserLocation",  "Init",
                                            "SetUpInterstitial", "SetUpRewardVideo", "SetUpBanner"};
    EXPECT_EQ(LocalAdSdk::calls(), expected);
    for (const char* line :
         {"Developer init sdk", "Developer DataConsent: 2", "Developer isEUTrafic: False",
          "Developer callback didGetUserLocation(): 2", "Developer Develop callback SDK initSuccess"})
        EXPECT_TRUE(log().ContainsInfo(line)) << line;
    EXPECT_EQ(LocalAdSdk::CountCalls("ShowGdprAuth"), 0) << "not in the EU";
    EXPECT_FALSE(engine::PlayerPrefs::GetString("DeviceId").empty()) << "the anonymous profile's key";
    EXPECT_EQ(sdk->sdkVer, "v1.4.0");
}

TEST_F(AdServicesTest, AVideoRewardIsGrantedAtOnceEveryTime) {
    int granted = 0;
    // The callback has to run within the call, because the shops and the wheel update their state
    // in it and check nothing later.
    ads->ShowVideo([&] { ++granted; });
    EXPECT_EQ(granted, 1) << "before ShowVideo returns";
    ads->ShowVideo([&] { ++granted; });
    EXPECT_EQ(granted, 2);
    EXPECT_EQ(LocalAdSdk::CountCalls("ShowRewardVideo"), 0) << "no ad is shown";
}

TEST_F(AdServicesTest, OnlyClosingTheBannerReachesTheSdk) {
    // Start-up has already recorded calls, so the size is noted first and the three requests below
    // are judged by whether it grows.
    const size_t before = LocalAdSdk::calls().size();
    ads->ShowBanner();
    ads->ShowChaping();
    ads->OpenReview();
    EXPECT_EQ(LocalAdSdk::calls().size(), before);
    ads->CloseBanner();
    EXPECT_EQ(LocalAdSdk::calls().back(), "HideBanner");
    EXPECT_FALSE(LocalAdSdk::bannerVisible());
}

TEST_F(AdServicesTest, TheSdkManagerJoinsAnExistingObjectOfItsName) {
    // SetUp has already created the SDK manager through the facade, so the engine is restarted to
    // get a state without one. The ads pointer belongs to the earlier run and is not used in this
    // test.
    RestartEngine(DefaultConfig());
    // The object must exist before the first call to Instance(), which then adds its component to
    // it instead of creating a second object with the same name.
    engine::GameObject* named = engine::GameObject::Create("AdSdkManager");
    AdSdkManager* sdk = AdSdkManager::Instance();
    EXPECT_EQ(sdk->gameObject(), named);
    EXPECT_EQ(AdSdkManager::Instance(), sdk);
    EXPECT_FALSE(sdk->initialised()) << "Init runs when asked, not on creation";
}

}  // namespace
}  // namespace Tamblewick::test
