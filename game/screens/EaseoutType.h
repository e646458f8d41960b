#pragma once
#include "game/screens/ChangeTypeBase.h"

namespace Tamblewick {

// Starts fast and slows down (quarter sine).
class EaseoutType : public ChangeTypeBase {
public:
    using ChangeTypeBase::ChangeTypeBase;
    int ChangeText(float time) const override;
};

}  // namespace Tamblewick
