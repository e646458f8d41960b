#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/EventArg.h"

namespace engine {
class RectTransform;
}

namespace Tamblewick {

// Base of every panel: showing, hiding and the three match events, subscribed while enabled.
class UIItemBase : public engine::Component {
public:
    void Awake() override;
    void Start() override {}
    virtual void Show();
    virtual void Hide();
    virtual void OnOff();
    void OnEnable() override;
    void OnDisable() override;
    virtual void PrepareGameEvent(const EventArg&) {}
    virtual void StartGame(const EventArg&) {}
    virtual void GameEnd(const EventArg&) {}

    bool IsShown() const;

protected:
    engine::Ref<engine::RectTransform> _rect;
};

}  // namespace Tamblewick
