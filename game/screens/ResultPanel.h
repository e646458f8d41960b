#pragma once
#include <memory>

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "game/flow/UIItemBase.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Sprite;
class Transform;
}  // namespace engine

namespace Tamblewick {

class LosePanel;
class TurntabelPanel;
class WinPanel;
struct LevelDataResultEntity;

// Frames the outcome of a match: the win or lose screen, the seeker's caught and missed names with the
// walk-through-walls offer, or the prize wheel after an award level.
class ResultPanel : public UIItemBase {
public:
    engine::Ref<engine::RectTransform> resultInfo;
    engine::Ref<Tamblewick::LosePanel> losePanel;
    engine::Ref<Tamblewick::WinPanel> winPanel;
    engine::Ref<Tamblewick::TurntabelPanel> TurntabelPanel;
    engine::Ref<engine::GameObject> seekerPanel;
    engine::Ref<engine::GameObject> seekerAdBtn;
    engine::Ref<engine::Transform> caughtGroup;
    engine::Ref<engine::Image> BG;
    engine::Ref<engine::GameObject> PlayAgainBtnGO;
    engine::Ref<engine::Button> nextLevelBtn;
    engine::Color winColor{1, 0.85f, 0.3f, 1};
    engine::Color loseColor{0.45f, 0.5f, 0.65f, 1};
    std::shared_ptr<engine::Sprite> caughtSprite;

    void Awake() override;
    using UIItemBase::Show;
    void Show(LevelDataResultEntity& levelDataResult);
    void PlayAgainBtn();
    void NextLevelBtn();
    void StartThoughGameBtn();
    void ContinueGameWithThough();
};

}  // namespace Tamblewick
