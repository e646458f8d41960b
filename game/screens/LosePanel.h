#pragma once
#include "engine/core/Ref.h"
#include "game/flow/UIItemBase.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace Tamblewick {

// The lose screen: the title for the side, continue invisible (a hider caught in time) or skip the level.
class LosePanel : public UIItemBase {
public:
    engine::Ref<engine::GameObject> seekerTitle;
    engine::Ref<engine::GameObject> peopleTitle;
    engine::Ref<engine::Button> hideBtn;  // continue invisible
    engine::Ref<engine::Button> skipBtn;  // skip the level

    void Awake() override;
    using UIItemBase::Show;
    void Show(bool isSeeker);
    void StartHideGameBtn();
    void ContinueGameWithHide();
    void SkipLevelBtn();
    void GoNextLevel();
};

}  // namespace Tamblewick
