#pragma once
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "game/flow/UIItemBase.h"

namespace engine {
class GameObject;
class GridLayoutGroup;
class Image;
class Sprite;
class Text;
}  // namespace engine

namespace Tamblewick {

// The in-game display: the level clock (its label and radial fill) and one marker per hider that fills as
// hiders are caught. When the clock runs out it ends the match.
class GamePanel : public UIItemBase {
public:
    engine::Ref<engine::Text> endTimeLab;
    engine::Ref<engine::Image> clockWise;
    engine::Ref<engine::GridLayoutGroup> caughtNumGrid;
    engine::Ref<engine::GameObject> ClockWiseGO;
    std::shared_ptr<engine::Sprite> emptySprite, peopleSprite, seekerSprite;

    bool isTimer = false;
    float totalTime = 0;
    float levelTime = 0;
    float endTime = 0;
    int levelTimeAudio = 0;
    int shownSecond_ = -1;  // the second the clock label shows; the label is rewritten only when it changes
    std::vector<engine::Ref<engine::Image>> pointList;

    void OnEnable() override;
    void Show() override;
    void GameEnd(const EventArg& obj) override;
    void FixedUpdate() override;

    void SetPeopleTotalNum(int total);
    void UpdateCaughtInfo(int num, bool isSeeker);
    // A second chance: with isContinue the time left at the end, otherwise AdLevelTime more seconds.
    void OverLevelTime(bool isContinue);
};

}  // namespace Tamblewick
