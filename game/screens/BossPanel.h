#pragma once
#include "engine/core/Ref.h"
#include "game/flow/UIItemBase.h"

namespace engine {
class Button;
class RectTransform;
}  // namespace engine

namespace Tamblewick {

// The boss announcement before a boss level; closing it goes on to the key chest check.
class BossPanel : public UIItemBase {
public:
    engine::Ref<engine::RectTransform> BossRect;
    engine::Ref<engine::Button> BtnObj;

    void Awake() override;
    void Show() override;
    void Hide() override;
};

}  // namespace Tamblewick
