#pragma once
#include "engine/core/Component.h"

namespace Tamblewick {

// Test screen component: starts the SDKs on its first frame and exposes the ad operations to its buttons.
class Main : public engine::Component {
public:
    void Start() override;
    void showChaping();
    void showVideo();
    void showBanner();
    void bannerVisible(bool _visible);
};

}  // namespace Tamblewick
