#pragma once

#include "core/save/Game.h"

#include <cstdint>
#include <optional>
#include <string>

namespace veltrane {

/// The highest value a resting cell holds: one more makes the target, which leaves the board.
inline constexpr int32_t kMaxCellValue = 8;

/// Number of cells of a piece type 0..9, or 0 for any other value.
int32_t PieceCellCount(int32_t pieceType);

/// Why a well-formed record cannot be restored on a board of boardSize cells a side, or
/// nothing when it can: a non-empty board list shorter than boardSize², a deck list with
/// fewer values than its piece has cells, or a deck list with an unknown piece type.
/// A deck list with type -1 is left to the deck, which picks a shape for it. Values the game
/// never produces are damage too: a negative score, a cell outside 1..kMaxCellValue, a deck
/// list longer than a piece.
std::optional<std::string> FindGameDamage(const Game& game, int32_t boardSize);

}  // namespace veltrane
