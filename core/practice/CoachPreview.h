#pragma once
// The coach's move as the drag would show it: the cells the piece covers and the numbers it drops
// there, in the board's coordinates, which is what the board's hover event (and so the cascade
// preview on it) takes. The "Coach" button raises that event with these, so the coach's move is
// drawn by the same preview as the player's own.
#include <vector>

#include "core/grid/XY.h"
#include "core/rules/GameState.h"

namespace veltrane::practice {

struct HoverCells {
    std::vector<XY> cells;
    std::vector<int> values;
};

/// The move's cells and numbers in the piece's cell order; empty for a move with no piece.
HoverCells CoachHover(const rules::GameState& game, const rules::Move& move);

}  // namespace veltrane::practice
