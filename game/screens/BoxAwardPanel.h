#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "game/flow/UIItemBase.h"

namespace engine {
class Button;
class GameObject;
class GridLayoutGroup;
class Image;
}  // namespace engine

namespace Tamblewick {

class BoxAwardItem;

// The key chest: nine boxes, one key each, gold or a skin offer inside; more keys for a video.
class BoxAwardPanel : public UIItemBase {
public:
    engine::Ref<engine::GridLayoutGroup> boxAwardGrid;
    engine::Ref<engine::GameObject> adBtnObj;
    engine::Ref<engine::GameObject> CloseBtnsObj;
    engine::Ref<engine::Image> PeopleImg;
    // Buttons: the video offer and the close buttons (each toggles the panel).
    engine::Ref<engine::Button> adBtn;
    std::vector<engine::Ref<engine::Button>> closeBtns;

    void Awake() override;
    // The chest lays itself out from its boxes; the plain Show of every panel stays reachable too.
    using UIItemBase::Show;
    void Show(const std::vector<int>& boxList, bool isNextLevel);
    void KeyUseEvent();
    void AddKeyBtnEven();
    void AddKeyEvent();
    void OnOff() override;

    const std::vector<engine::Ref<BoxAwardItem>>& Boxes() const { return _boxes; }
    int BoxNum() const { return _boxNum; }
    // Shown as part of moving on: closing it builds the next level.
    bool IsNextLevel() const { return _isNextLevel; }

private:
    // No box left that a tap could open (keys spent, or only a skin box without a skin).
    bool NothingToOpen() const;
    void ShowCloseButtons(bool show);

    bool _isNextLevel = false;
    int _boxNum = 0;
    std::vector<engine::Ref<BoxAwardItem>> _boxes;
};

}  // namespace Tamblewick
