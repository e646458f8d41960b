#pragma once
#include "engine/core/Ref.h"
#include "game/flow/UIItemBase.h"

namespace engine {
class Button;
class GameObject;
class RectTransform;
}  // namespace engine

namespace Tamblewick {

// The boss level intro: the boss picture punches in, then the rest and the button appear.
class BossPanel : public UIItemBase {
public:
    engine::Ref<engine::RectTransform> BossRect;
    engine::Ref<engine::GameObject> OtherObj;
    engine::Ref<engine::GameObject> BtnObj;

    void Awake() override;
    void Show() override;
    // Continues to the key chest or the boss level.
    void Hide() override;
};

}  // namespace Tamblewick
