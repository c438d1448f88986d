/*
 * Copies the palette's empty and lit colours into the cell beside it.
 */
#include "presentation/theme/ThemedGridCell.h"

#include "core/board/GridCell.h"
#include "runtime/GameObject.h"

namespace veltrane {

void ThemedGridCell::ApplyPalette(const Palette& palette) {
    GridCell* cell = Object()->GetComponent<GridCell>();
    if (!cell) return;
    cell->normalColor = palette.cellEmpty;
    cell->hlColor = palette.cellLit;
    // Passes the cell's own state back, so a theme change leaves it lit or unlit as before.
    cell->SetHLState(cell->IsLit());
}

}  // namespace veltrane
