/*
 * Writes the ad SDK version into the label and, one second later, connects the object's own button
 * so that a click destroys the whole object.
 */
#include "game/services/AboutCo.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/services/AdSdkManager.h"

namespace Tamblewick {

void AboutCo::Start() {
    // sdkVer is a constant member, so this does not depend on Init having run.
    if (engine::Text* t = _verText.get()) t->text = AdSdkManager::Instance()->sdkVer;
    Invoke(
        [this] {
            if (engine::Button* b = GetComponent<engine::Button>()) b->onClick.AddListener([this] { onClickBtn(); });
        },
        1.0f);
}

void AboutCo::onClickBtn() { engine::Destroy(gameObject()); }

ENGINE_COMPONENT(AboutCo) { type.Field("_verText", &AboutCo::_verText); }

}  // namespace Tamblewick
