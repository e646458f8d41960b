#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/core/SystemField.h"
#include "game/services/LocalAdSdk.h"

namespace Tamblewick {

// Starts the analytics service and the ad SDK once, and forwards banner, interstitial and rewarded-video
// requests to the SDK. When its accessor has to create it, it gets an object of its own that survives scene
// changes.
class AdSdkManager : public engine::Component {
public:
    const std::string sdkVer = "v1.4.0";  // shown by the about panel
    static constexpr int Banner_TOP = 0;
    static constexpr int Banner_BOTTOM = 1;

    struct Ids : engine::EngineSystem {
        std::string appId, appKey, mPlacementId_rewardvideo_all, mPlacementId_interstitial_all, mPlacementId_banner_all;
    };
    // Copied from ConstApp during Init; the SDK's ad units read the placement ids when they are set up.
    static inline engine::SystemField<&Ids::appId> appId;
    static inline engine::SystemField<&Ids::appKey> appKey;
    static inline engine::SystemField<&Ids::mPlacementId_rewardvideo_all> mPlacementId_rewardvideo_all;
    static inline engine::SystemField<&Ids::mPlacementId_interstitial_all> mPlacementId_interstitial_all;
    static inline engine::SystemField<&Ids::mPlacementId_banner_all> mPlacementId_banner_all;

    // The live instance; else one among the live objects; else one added to the object "AdSdkManager"
    // (found, or created), which is then kept across scene changes.
    static AdSdkManager* Instance();

    // Starts both SDKs; runs once however often it is called.
    void Init();
    void showChaping();
    // The SDK runs callback once the viewer has earned the reward.
    void showVideo(const std::function<void()>& callback);
    void showBanner(int position);
    void bannerVisible(bool visible);

    bool initialised() const { return isInit; }

    class InitListener : public LocalAdSdk::InitListener {
    public:
        void initSuccess() override;
        void initFail(const std::string& msg) override;
    };
    class GetLocationListener : public LocalAdSdk::GetLocationListener {
    public:
        explicit GetLocationListener(int consentLevel) : consentLevel_(consentLevel) {}
        void didGetUserLocation(int location) override;

    private:
        int consentLevel_;
    };

    void Awake() override;
    void OnDestroy() override;

private:
    // Random, made once and kept in the store: the analytics profile is anonymous.
    static std::string DeviceId();

    bool isInit = false;
    std::unique_ptr<InitListener> initListener_;
    std::unique_ptr<GetLocationListener> locationListener_;
};

}  // namespace Tamblewick
