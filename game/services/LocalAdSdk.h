#pragma once
#include <functional>
#include <string>
#include <vector>

namespace Tamblewick {

// The ad SDK as the game sees it, answered locally: initialisation succeeds, the user is never in the EU,
// consent is not needed, and no ad is ever shown (no video is ever ready). Every call is named in an
// information line ("ad sdk: ...") and counted, but identifiers and keys passed in are never logged.
// A real SDK plugs in behind the same operations.
class LocalAdSdk {
public:
    // Consent levels.
    static constexpr int ConsentPersonalized = 0;
    static constexpr int ConsentNonPersonalized = 1;
    static constexpr int ConsentUnknown = 2;  // not yet given
    // User locations.
    static constexpr int LocationUnknown = 0;
    static constexpr int LocationInEU = 1;
    static constexpr int LocationOutOfEU = 2;

    class InitListener {
    public:
        virtual ~InitListener() = default;
        virtual void initSuccess() = 0;
        virtual void initFail(const std::string& msg) = 0;
    };
    class GetLocationListener {
    public:
        virtual ~GetLocationListener() = default;
        virtual void didGetUserLocation(int location) = 0;
    };

    static void SetChannel(const std::string& channel);
    static void SetDebugLog(bool on);
    static int GetGDPRDataLevel();
    static bool IsEUTraffic();
    // Answers at once with LocationOutOfEU.
    static void GetUserLocation(GetLocationListener* listener);
    static void ShowGdprAuth();
    // Answers at once with initSuccess().
    static void Init(const std::string& appId, const std::string& appKey, InitListener* listener);
    static void SetUpInterstitial(const std::string& placementId);
    static void SetUpRewardVideo(const std::string& placementId);
    static void SetUpBanner(const std::string& placementId);
    static void ShowInterstitial();
    // No video is ever ready: one is requested, nothing is shown and onReward never runs.
    static void ShowRewardVideo(const std::function<void()>& onReward);
    static void LoadBanner(int position);
    static void ShowBannerAgain();
    static void HideBanner();

    // What the SDK was asked, in order ("Init", "SetUpBanner", ...), for tests and diagnostics.
    static const std::vector<std::string>& calls();
    static int CountCalls(const std::string& name);
    static bool bannerVisible();

private:
    static void Record(const std::string& name, const std::string& detail = "");
};

}  // namespace Tamblewick
