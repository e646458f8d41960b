#pragma once
#include "engine/core/Ref.h"
#include "game/core/TurnAwardCfg.h"
#include "game/flow/UIItemBase.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace Tamblewick {

// One slot of the prize wheel: a skin picture, a multiplier or an amount of gold.
class TurnAwardItem : public UIItemBase {
public:
    engine::Ref<engine::GameObject> SkinImgObj;
    engine::Ref<engine::Text> RateText;
    engine::Ref<engine::Text> GoldText;

    void Init(const TurnAwardCfg& cfg);
};

}  // namespace Tamblewick
