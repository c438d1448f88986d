#pragma once
// A board's cells as bits (bit y * 8 + x, the rules' own cell index), and for one board side the
// cells every piece covers at every turn and anchor, so that "does it fit" and "how many places
// are left" are a few machine words instead of walks over the board.
#include <array>
#include <bit>
#include <cstdint>

#include "core/rules/Board.h"
#include "core/rules/Move.h"
#include "core/rules/PieceShapes.h"

namespace veltrane::coach {

using Bits = uint64_t;
inline constexpr int kCells = rules::Board::kMaxSide * rules::Board::kMaxSide;

inline constexpr Bits Bit(rules::Cell c) { return Bits{1} << rules::Board::Index(c); }

/// The taken cells of a board.
Bits Taken(const rules::Board& board);
/// Per number 1..8 the cells that hold it (index 0 unused).
std::array<Bits, 9> CellsByValue(const rules::Board& board);
/// The cells and those around them in all eight directions (cells past the side included).
Bits Grown(Bits cells);

class BoardMasks {
public:
    explicit BoardMasks(int side);

    int Side() const { return side; }
    /// The cells of the board.
    Bits All() const { return all; }
    /// The cells a piece covers with its first cell on the anchor (0: it does not lie on the board).
    Bits Cover(int type, int turns, int anchor) const { return cover[Key(type, turns)][static_cast<size_t>(anchor)]; }
    /// The shift from the anchor's bit to the bit of the piece's cell k.
    int Shift(int type, int turns, int k) const { return shift[Key(type, turns)][static_cast<size_t>(k)]; }
    /// The cells around a cell (all eight directions, on the board).
    Bits Around(int cell) const { return around[static_cast<size_t>(cell)]; }
    /// The anchors where the piece fits among the taken cells.
    Bits FittingAnchors(int type, int turns, Bits taken) const;
    /// The anchors where some cell of the piece would touch its own number already on the board
    /// (the drops that set something off); the rest set nothing off.
    Bits TouchingAnchors(const rules::DeckPiece& piece, int turns, const std::array<Bits, 9>& byValue) const;
    /// Unturned places left for each of the piece types.
    std::array<int, rules::kPieceTypes> PlacesLeft(Bits taken) const;

private:
    static size_t Key(int type, int turns) { return static_cast<size_t>(type * 4 + turns); }

    int side = 0;
    Bits all = 0;
    std::array<std::array<Bits, kCells>, rules::kPieceTypes * 4> cover{};
    // Per shape: the anchors where it lies on the board, and each cell's shift from the anchor.
    std::array<Bits, rules::kPieceTypes * 4> onBoard{};
    std::array<std::array<int, rules::kMaxPieceCells>, rules::kPieceTypes * 4> shift{};
    std::array<int, rules::kPieceTypes * 4> cells{};
    std::array<Bits, kCells> around{};
};

}  // namespace veltrane::coach
