#pragma once
#include <memory>

#include "engine/core/Ref.h"
#include "game/flow/UIItemBase.h"

namespace engine {
class Button;
class Image;
class Sprite;
class Text;
}  // namespace engine

namespace Tamblewick {

class BoxAwardPanel;

// One box of the key chest: gold from the reward list, or the skin offer.
class BoxAwardItem : public UIItemBase {
public:
    engine::Ref<engine::Image> itemImg;
    engine::Ref<engine::Text> numLab;
    engine::Ref<engine::Button> btn;
    std::shared_ptr<engine::Sprite> goldIcon;
    int awardIndex = 0;  // index into the reward list, -1 for the skin box

    void Awake() override;
    void OnEnable() override;
    void Init(int index, BoxAwardPanel* boxAwardPanel, int skinId);
    // Opens the box with one key.
    void ButtonEvent();

    // Whether a tap with a key would open this box.
    bool CanOpen() const;
    bool IsOpened() const { return _opened; }
    int SkinId() const { return _skinId; }

private:
    engine::Ref<BoxAwardPanel> _boxAwardPanel;
    int _skinId = -1;
    bool _opened = false;
};

}  // namespace Tamblewick
