#pragma once
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

// Calls its onClick listeners when a touch that pressed it is released over it, while interactable.
class Button : public Selectable {
public:
    UIEvent<> onClick;
    // Clicks delivered since creation (tests).
    int clickCount() const { return clicks_; }

    void OnPointerClick(const PointerEventData& e) override;

private:
    int clicks_ = 0;
};

}  // namespace engine
