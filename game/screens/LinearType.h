/*
 * Declares the constant-rate curve, built with the inherited start, target and duration.
 */
#pragma once
#include "game/screens/ChangeTypeBase.h"

namespace Tamblewick {

// Counts evenly.
class LinearType : public ChangeTypeBase {
public:
    using ChangeTypeBase::ChangeTypeBase;
    int ChangeText(float time) const override;
};

}  // namespace Tamblewick
