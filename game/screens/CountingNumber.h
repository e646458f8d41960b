#pragma once
#include "engine/core/Ref.h"
#include "game/flow/UIItemBase.h"

namespace engine {
class Text;
}

namespace Tamblewick {

// The gold label of the wheel and the top bar. This version shows a new value at once; the counting
// animation belongs to the end-screen work.
class CountingNumber : public UIItemBase {
public:
    void Awake() override;
    // Sets the first value; true if a value was already set.
    bool Init(int targetNum);
    void ChangeTo(int targetNum);
    int Value() const { return _curNum; }

private:
    engine::Ref<engine::Text> _text;
    int _curNum = 0;
    bool _hasValue = false;
};

}  // namespace Tamblewick
