/*
 * Dresses one wheel slot for its award, showing at most one of picture, multiplier and gold amount
 * according to the configured Type.
 */
#include "game/screens/TurnAwardItem.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace Tamblewick {

void TurnAwardItem::Init(const TurnAwardCfg& cfg) {
    engine::GameObject* skin = SkinImgObj.get();
    engine::Text* rate = RateText.get();
    engine::Text* gold = GoldText.get();
    // Everything is switched off first, so a slot filled again keeps nothing from before and an
    // unknown Type stays blank.
    if (skin) skin->SetActive(false);
    if (rate) rate->gameObject()->SetActive(false);
    if (gold) gold->gameObject()->SetActive(false);
    switch (cfg.Type) {
        case 2:
            if (gold) {
                gold->gameObject()->SetActive(true);
                gold->text = std::to_string(cfg.Value);
            }
            break;
        case 1:
            if (rate) {
                rate->gameObject()->SetActive(true);
                // A Value of 3 reads "3X". Only this label takes its font size from the
                // configuration.
                rate->text = std::to_string(cfg.Value) + "X";
                rate->fontSize = cfg.FontSize;
            }
            break;
        case 0:
            if (skin) skin->SetActive(true);
            break;
        default: break;
    }
}

ENGINE_COMPONENT(TurnAwardItem) {
    type.Base<UIItemBase>()
        .Field("SkinImgObj", &TurnAwardItem::SkinImgObj)
        .Field("RateText", &TurnAwardItem::RateText)
        .Field("GoldText", &TurnAwardItem::GoldText);
}

}  // namespace Tamblewick
