/*
 * Draws the held keys as a row of icons and can slide the bar in and out again. ShowAnim builds on
 * Show, which first cancels any running slide and puts the bar at rest, so repeated calls do not
 * overlap.
 */
#include "game/screens/TopKeyPanel.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/DataManager.h"

namespace Tamblewick {

void TopKeyPanel::Show() {
    UIItemBase::Show();
    if (engine::RectTransform* r = _rect) {
        engine::Tweens::Kill(r);
        // The slides are linked to the panel; one left running could still hide the bar just
        // shown.
        engine::Tweens::Kill(this);
        r->SetAnchoredPosition({r->GetAnchoredPosition().x, 0});
    }
    UpdateKeyNum();
}

void TopKeyPanel::UpdateKeyNum() {
    const int k = DataManager::Instance()->GetKeyNum();
    // With 2 keys, images 0 and 1 get the key sprite and the rest the empty one; keys beyond the
    // number of images are not shown.
    for (size_t i = 0; i < keyImages.size(); ++i)
        if (engine::Image* img = keyImages[i].get()) img->sprite = static_cast<int>(i) < k ? hasKeySprite : noKeySprite;
}

void TopKeyPanel::ShowAnim(bool isAnim) {
    Show();
    engine::RectTransform* r = _rect;
    if (!isAnim || !r) return;
    const float x = r->GetAnchoredPosition().x;
    r->SetAnchoredPosition({x, HiddenY});
    engine::DOAnchorPos(r, {x, 0}, 0.5f).SetLink(this).OnComplete([this, r, x] {
        // In 0.5 s, hold 2 s, out 0.5 s: the bar hides itself about 3 s after the call.
        engine::DOAnchorPos(r, {x, HiddenY}, 0.5f).SetDelay(2).SetLink(this).OnComplete([this] { Hide(); });
    });
}

ENGINE_COMPONENT(TopKeyPanel) {
    type.Base<UIItemBase>()
        .Field("keyImages", &TopKeyPanel::keyImages)
        .Field("noKeySprite", &TopKeyPanel::noKeySprite)
        .Field("hasKeySprite", &TopKeyPanel::hasKeySprite);
}

}  // namespace Tamblewick
