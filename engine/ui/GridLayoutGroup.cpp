/*
 * Sets the anchors, size and position of each active child that has a RectTransform. ApplyLayout
 * counts those children first, because CellOf needs the total to derive columns from a fixed row
 * count, then places them in child order.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/EnumField.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void GridLayoutGroup::CellOf(int index, int count, float width, int& column, int& row) const {
    int cols = 1;
    int n = std::max(constraintCount, 1);
    // For fixed rows the division rounds up: 7 children in 3 rows need (7 + 2) / 3 = 3 columns.
    if (constraint == Constraint::FixedColumnCount) cols = n;
    else if (constraint == Constraint::FixedRowCount) cols = std::max(1, (count + n - 1) / n);
    else {
        // The last column has no gap after it, so one spacing is added back: width 320, cells of
        // 100 and gaps of 10 give 330 / 110 = 3. The 1e-4 below keeps rounding error from losing a
        // column.
        float avail = width - paddingLeft - paddingRight + spacing.x;
        float step = cellSize.x + spacing.x;
        cols = step > 0 ? std::max(1, static_cast<int>(std::floor(avail / step + 1e-4f))) : 1;
    }
    column = index % cols;
    row = index / cols;
}

void GridLayoutGroup::ApplyLayout() {
    auto* self = RectTransform::Of(transform());
    if (!self) return;
    const float width = self->rect().width;
    int count = 0;
    for (Transform* c : self->children())
        if (c->gameObject()->activeSelf() && RectTransform::Of(c)) ++count;
    int i = 0;
    for (Transform* c : self->children()) {
        auto* rt = RectTransform::Of(c);
        if (!rt || !c->gameObject()->activeSelf()) continue;
        int col = 0, row = 0;
        // i advances only for placed children, so inactive ones leave no hole.
        CellOf(i++, count, width, col, row);
        // Cells hang from the top-left corner of the group.
        rt->anchorMin = rt->anchorMax = {0, 1};
        rt->sizeDelta = cellSize;
        // The position is that of the pivot: column 1 with cells of 100, gaps of 10, no padding
        // and a centred pivot gives x = 110 + 50 = 160.
        rt->anchoredPosition = {paddingLeft + col * (cellSize.x + spacing.x) + cellSize.x * rt->pivot.x,
                                -(paddingTop + row * (cellSize.y + spacing.y) + cellSize.y * (1 - rt->pivot.y))};
    }
}

ENGINE_COMPONENT(GridLayoutGroup) {
    type.Field("cellSize", &GridLayoutGroup::cellSize)
        .Field("spacing", &GridLayoutGroup::spacing)
        .Field("constraintCount", &GridLayoutGroup::constraintCount)
        .Field("paddingLeft", &GridLayoutGroup::paddingLeft)
        .Field("paddingRight", &GridLayoutGroup::paddingRight)
        .Field("paddingTop", &GridLayoutGroup::paddingTop)
        .Field("paddingBottom", &GridLayoutGroup::paddingBottom);
    using C = GridLayoutGroup::Constraint;
    EnumField(
        type, "constraint", &GridLayoutGroup::constraint,
        {{"Flexible", C::Flexible}, {"FixedColumnCount", C::FixedColumnCount}, {"FixedRowCount", C::FixedRowCount}});
}

}  // namespace engine
