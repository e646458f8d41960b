#pragma once
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "game/flow/UIItemBase.h"

namespace engine {
class Text;
}

namespace Tamblewick {

// The key display of the top bar: the keys held, with a drop-in animation when a key is picked up.
class TopKeyPanel : public UIItemBase {
public:
    engine::Ref<engine::Text> keyNumLab;

    void Awake() override;
    void Show() override;
    // Shows the keys held; with isAnim the bar drops in.
    void ShowAnim(bool isAnim);
    // The label shows num; with isAnim the bar drops in (and shows).
    void Refresh(int num, bool isAnim);
    int dropCount() const { return drops_; }

private:
    engine::Tween drop_;
    int drops_ = 0;
};

}  // namespace Tamblewick
