#pragma once
#include "engine/core/Component.h"
#include "engine/ui/UIKind.h"

namespace engine {

// Fades and gates a whole subtree of widgets: alpha multiplies every graphic below; interactable false
// turns the buttons and sliders below off; blocksRaycasts false lets touches pass through.
class CanvasGroup : public Component {
public:
    CanvasGroup() { AddKindBits(UIKind::CanvasGroup); }
    // --- editor fields
    float alpha = 1.0f;  // [Limit: 0..1]
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

}  // namespace engine
