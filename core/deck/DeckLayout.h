#pragma once
// Where the cells of each piece type sit in a deck, in creation order, in units of the
// deck's cell size (x to the right, y up, origin at the centre of the piece).
#include <vector>

#include "core/grid/RotationState.h"
#include "core/grid/XY.h"
#include "runtime/Math.h"

namespace veltrane {

class DeckLayout {
public:
    /// Cell positions of a type 0..9; empty for any other type.
    static const std::vector<rt::Vec2>& CellPositions(int pieceType);
    /// Board offsets of each cell from the first cell, in cell order, for the figure turned
    /// `rotation` quarter turns clockwise.
    static std::vector<XY> BoardOffsets(int pieceType, RotationState rotation);
};

}  // namespace veltrane
