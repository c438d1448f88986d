#pragma once
// One move of the game and, when it cannot be played, why.
#include <array>
#include <cstdint>
#include <vector>

#include "core/rules/Board.h"
#include "core/rules/Cascade.h"

namespace veltrane::rules {

/// The piece of deck `slot` (0–2), turned `turns` quarter turns clockwise (0–3), dropped with
/// its first cell on `anchor`.
struct Move {
    int slot = 0;
    Cell anchor;
    int turns = 0;
    friend bool operator==(const Move&, const Move&) = default;
};

enum class Refusal : uint8_t {
    None,
    GameOver,        ///< the game has ended
    NoSuchDeck,      ///< the slot is not 0, 1 or 2
    EmptyDeck,       ///< the deck holds no piece
    NoSuchTurn,      ///< turns is not 0..3
    NoRotationLeft,  ///< a turned piece needs a rotation, and none is left
    OffBoard,        ///< a cell of the piece falls off the board
    CellTaken,       ///< a cell of the piece is not free
};

/// One sentence saying why a move was refused ("" for None).
const char* RefusalText(Refusal r);

/// What one deck holds: a piece type (-1: empty) and the numbers of its cells in cell order.
struct DeckPiece {
    int8_t type = -1;
    int8_t count = 0;
    std::array<int8_t, 4> values{};

    bool Empty() const { return type < 0; }
    friend bool operator==(const DeckPiece&, const DeckPiece&) = default;
};

using Decks = std::array<DeckPiece, 3>;

/// Everything a move did, in the order it happened, as data.
struct MoveOutcome {
    Refusal refused = Refusal::None;
    /// The board cells the piece covered, in its cell order (where the cascade begins).
    std::vector<Cell> placed;
    /// The quarter turns the drop was played with (a single cell never turns) and whether a
    /// rotation of the allowance paid for them.
    int turns = 0;
    bool rotationSpent = false;
    CascadeOutcome cascade;
    /// Achievements (runs of 3 to 9) earned by this move, in the order the chains earned them.
    std::vector<int> achievements;
    /// All three decks were empty after the drop and were dealt these pieces.
    bool refilled = false;
    Decks dealt{};
    bool gameOver = false;

    bool Played() const { return refused == Refusal::None; }
};

}  // namespace veltrane::rules
