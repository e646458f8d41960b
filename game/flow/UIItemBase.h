#pragma once
#include "engine/core/Component.h"
#include "game/core/EventArg.h"

namespace engine {
class RectTransform;
}

namespace Tamblewick {

// Base of every panel: shows and hides its object and hears the three match events while enabled. The
// events arrive through the virtual handlers, so a subclass overriding GameEnd gets EndGame there.
class UIItemBase : public engine::Component {
public:
    virtual void Show();
    virtual void Hide();
    // Hide when active, else Show (both through the virtual operations).
    virtual void OnOff();

    void Awake() override;
    void Start() override {}
    void OnEnable() override;
    void OnDisable() override;

    virtual void PrepareGameEvent(const EventArg&) {}
    virtual void StartGame(const EventArg&) {}
    virtual void GameEnd(const EventArg&) {}

protected:
    engine::RectTransform* _rect = nullptr;
};

}  // namespace Tamblewick
