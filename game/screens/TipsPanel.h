#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "game/flow/UIItemBase.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace Tamblewick {

// A message pop-up ("金币数量不足 :)"); its close button hides it.
class TipsPanel : public UIItemBase {
public:
    engine::Ref<engine::Text> MsgText;
    engine::Ref<engine::Button> closeBtn;

    void Awake() override;
    using UIItemBase::Show;
    void Show(const std::string& msg);
};

}  // namespace Tamblewick
