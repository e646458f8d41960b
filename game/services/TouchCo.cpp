/*
 * Turns clicks on an invisible button into the about panel. Awake blanks the image and hooks the
 * click, TouchDown passes each click's game time to CountTap, and the opening tap puts a copy of
 * the template under the canvas TopCanvas picks.
 */
#include "game/services/TouchCo.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace Tamblewick {

ENGINE_COMPONENT(TouchCo) { type.Field("_aboutTemplate", &TouchCo::_aboutTemplate); }

bool TouchCo::CountTap(int& num, float& lastTime, float now) {
    if (now - lastTime > BurstGap) num = 0;
    else num += 1;
    // Stored on every tap, so gaps run from tap to tap: a burst may last up to 8 * 0.5 = 4 s.
    lastTime = now;
    return num == OpenCount;
}

void TouchCo::Awake() {
    mNum = 0;
    _laseTime = engine::Time::time();
    if (engine::Image* img = GetComponent<engine::Image>()) img->color = engine::Color(0, 0, 0, 0);
    if (engine::Button* b = GetComponent<engine::Button>()) b->onClick.AddListener([this] { TouchDown(); });
}

engine::Canvas* TouchCo::TopCanvas() {
    engine::Canvas* top = nullptr;
    engine::Engine::Get().ForEachObject([&top](engine::GameObject* go) {
        if (!go->activeSelf()) return;
        engine::Canvas* c = go->GetComponent<engine::Canvas>();
        if (!c || !c->enabled()) return;
        // Strict comparisons: on a full tie the canvas met first stays.
        if (!top || c->sortingLayer > top->sortingLayer ||
            (c->sortingLayer == top->sortingLayer && c->sortingOrder > top->sortingOrder))
            top = c;
    });
    return top;
}

bool TouchCo::TouchDown() {
    if (!CountTap(mNum, _laseTime, engine::Time::time())) return false;
    engine::GameObject* about = _aboutTemplate.get();
    engine::Canvas* canvas = TopCanvas();
    // Without a template or a canvas nothing is created, yet the tap still returns true.
    if (about && canvas) engine::Instantiate(about, canvas->transform());
    return true;
}

}  // namespace Tamblewick
