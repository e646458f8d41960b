#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UIKind.h"

namespace engine {

// Places the active children in cells, row by row from the top-left, inside the padding. With a fixed
// column (or row) count the grid wraps there; flexible fits as many columns as the width allows.
class GridLayoutGroup : public Component, public LayoutController {
public:
    GridLayoutGroup() { AddKindBits(UIKind::LayoutController); }
    enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    // --- editor fields
    Vector2 cellSize{100, 100};  // reference units
    Vector2 spacing;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;  // [Limit: >= 1]
    float paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;

    void ApplyLayout() override;
    // Cell (column, row) of the i-th active child for `count` children in a rectangle `width` wide.
    void CellOf(int index, int count, float width, int& column, int& row) const;
};

}  // namespace engine
