#pragma once
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "game/flow/UIItemBase.h"

namespace engine {
class Image;
class Sprite;
}  // namespace engine

namespace Tamblewick {

// The row of key icons in the top bar; slides in when a key is picked up in a level.
class TopKeyPanel : public UIItemBase {
public:
    static constexpr float HiddenY = 90;  // anchored y above the screen edge

    std::vector<engine::Ref<engine::Image>> keyImages;
    std::shared_ptr<engine::Sprite> noKeySprite;
    std::shared_ptr<engine::Sprite> hasKeySprite;

    void Show() override;
    void UpdateKeyNum();
    void ShowAnim(bool isAnim);
};

}  // namespace Tamblewick
