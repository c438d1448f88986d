#pragma once
// The board and the decks of the game screen as a saved-game record, and back: what the game
// saves after every move, restores at the start, and what the simulator reports.
#include <cstdint>
#include <vector>

#include "core/save/Game.h"
#include "runtime/Ref.h"
#include "runtime/Template.h"

namespace veltrane {

class Base;
class Deck;
class GamePiece;

class BoardRecord {
public:
    /// The board's values in row order (0 for an empty cell) and each deck's type and values.
    /// A missing board reads as `size` × `size` empty cells.
    static Game Capture(const Base* board, int size, const std::vector<rt::Ref<Deck>>& decks);
    /// Fills the decks that the record gives cells, and puts its board values on the board.
    static void Restore(const Game& game, Base* board, int size, const std::vector<rt::Ref<Deck>>& decks,
                        const rt::TemplatePtr& pieceTemplate);
    /// A resting piece of `value` in board cell (x, y), as a restored game has it; null off the board.
    static GamePiece* PlacePiece(Base* board, int x, int y, int value, const rt::TemplatePtr& pieceTemplate);
};

}  // namespace veltrane
