#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/flow/UIItemBase.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace Tamblewick {

struct LevelDataResultEntity;

// The win screen: the hider's gold details, the double-gold offer and the bar that hands out a skin every
// fifth level index.
class WinPanel : public UIItemBase {
public:
    engine::Ref<engine::GameObject> peoplePanel;
    engine::Ref<engine::Text> rescuedNumLab, rescuedGoldLab, collectNumLab, doubleLab;
    engine::Ref<engine::GameObject> doubleBtn;
    engine::Ref<engine::GameObject> SkinProgressObj;
    engine::Ref<engine::Image> SkinProgressImg;

    void Awake() override;
    using UIItemBase::Show;
    void Show(const LevelDataResultEntity& levelDataResultEntity);
    void DoubleGoldBtn();
    void DoubleGoleEvent();

    int DoubleGold() const { return doubleGold; }

private:
    engine::Routine ShowSkinProgress(int step, int skinId);
    int doubleGold = 0;
};

}  // namespace Tamblewick
