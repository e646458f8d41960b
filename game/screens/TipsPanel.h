/*
 * Declares the message box, keeping the inherited Show callable beside the overload that takes a
 * text.
 */
#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "game/flow/UIItemBase.h"

namespace engine {
class Text;
}

namespace Tamblewick {

// The message box.
class TipsPanel : public UIItemBase {
public:
    engine::Ref<engine::Text> MsgText;

    using UIItemBase::Show;
    void Show(const std::string& msg);
};

}  // namespace Tamblewick
