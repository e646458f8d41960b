#pragma once
#include "game/screens/ChangeTypeBase.h"

namespace Tamblewick {

// Starts slowly and speeds up (quadratic).
class EaseinType : public ChangeTypeBase {
public:
    using ChangeTypeBase::ChangeTypeBase;
    int ChangeText(float time) const override;
};

}  // namespace Tamblewick
