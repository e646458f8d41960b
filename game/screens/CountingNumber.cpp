#include "game/screens/CountingNumber.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace Tamblewick {

void CountingNumber::Awake() {
    UIItemBase::Awake();
    _text = GetComponent<engine::Text>();
}

bool CountingNumber::Init(int targetNum) {
    const bool had = _hasValue;
    _hasValue = true;
    _curNum = targetNum;
    if (engine::Text* t = _text.get()) t->text = std::to_string(targetNum);
    return had;
}

void CountingNumber::ChangeTo(int targetNum) { Init(targetNum); }

ENGINE_COMPONENT(CountingNumber) { type.Base<UIItemBase>(); }

}  // namespace Tamblewick
