#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Tamblewick {

// The facade every panel calls when it offers a reward for a video, and the screens call for banners and
// interstitials. A rewarded video grants at once and shows nothing; the banner, interstitial and review
// hooks do nothing, except that closing the banner asks the ad SDK to hide it.
class AdManager : public engine::Component {
public:
    // The live instance, registered when the component is created (SceneSingleton::Find).
    static AdManager* Instance();

    // Runs callback at once, before returning; no ad, nothing logged.
    void ShowVideo(const std::function<void()>& callback);
    void ShowBanner();
    void CloseBanner();
    // Interstitial hook (end of a level past the first).
    void ShowChaping();
    // Review prompt hook (end of the first level).
    void OpenReview();

    // Stores itself and starts the SDKs.
    void Awake() override;

private:
};

}  // namespace Tamblewick
