#pragma once
#include <string>

namespace Tamblewick {

// The settings the ad and analytics SDKs are started with: account-specific identifiers and keys from the
// build-time settings file (TAMBLEWICK_SETTINGS_FILE, settings/app.json in the source tree; the committed
// file holds empty values). Read once, on first use, and never changed. None of them is ever logged:
// a missing or unreadable file gives an error line naming the file only, and empty values.
class ConstApp {
public:
    static const std::string& Td_appId();      // 32 upper-case hex characters
    static const std::string& Td_channelId();  // distribution channel, one word of 6 letters
    static const std::string& AdSdk_Android_appId();
    static const std::string& AdSdk_Android_appKey();
    static const std::string& AdSdk_Android_mPlacementId_rewardvideo_all();
    static const std::string& AdSdk_Android_mPlacementId_interstitial_all();
    static const std::string& AdSdk_Android_mPlacementId_banner_all();
};

}  // namespace Tamblewick
