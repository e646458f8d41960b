#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Tamblewick {

class UIItemBase;

// Binds the button on its object to a panel's Show, Hide or OnOff: the content's way of wiring a button to
// a panel without code of its own.
class PanelButton : public engine::Component {
public:
    engine::Ref<UIItemBase> target;
    std::string action = "Show";  // "Show", "Hide" or "OnOff"

    void Awake() override;
    void Click();
};

}  // namespace Tamblewick
