#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace Tamblewick {

// The hidden about panel: shows the ad services' version; its own button closes it (after 1 s, so the tap
// burst that opened it does not close it at once).
class AboutCo : public engine::Component {
public:
    engine::Ref<engine::Text> _verText;

    void Start() override;
    void onClickBtn();
};

}  // namespace Tamblewick
