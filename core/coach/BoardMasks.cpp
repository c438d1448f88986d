#include "core/coach/BoardMasks.h"

namespace veltrane::coach {

Bits Taken(const rules::Board& board) {
    Bits taken = 0;
    for (int y = 0; y < board.side; ++y)
        for (int x = 0; x < board.side; ++x)
            if (board.At({x, y}) != 0) taken |= Bit({x, y});
    return taken;
}

std::array<Bits, 9> CellsByValue(const rules::Board& board) {
    std::array<Bits, 9> out{};
    for (int y = 0; y < board.side; ++y)
        for (int x = 0; x < board.side; ++x) {
            const int v = board.At({x, y});
            if (v >= 1 && v <= 8) out[static_cast<size_t>(v)] |= Bit({x, y});
        }
    return out;
}

Bits Grown(Bits cells) {
    constexpr Bits kFirstColumn = 0x0101010101010101ull;
    constexpr Bits kLastColumn = kFirstColumn << 7;
    const Bits row = cells | ((cells << 1) & ~kFirstColumn) | ((cells >> 1) & ~kLastColumn);
    return row | (row << rules::Board::kMaxSide) | (row >> rules::Board::kMaxSide);
}

BoardMasks::BoardMasks(int boardSide) : side(boardSide) {
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            all |= Bit({x, y});
            Bits near = 0;
            for (const rules::Cell& step : rules::kNeighbourSteps) {
                const rules::Cell c{x + step.x, y + step.y};
                if (c.x >= 0 && c.y >= 0 && c.x < side && c.y < side) near |= Bit(c);
            }
            around[rules::Board::Index({x, y})] = near;
        }
    for (int type = 0; type < rules::kPieceTypes; ++type)
        for (int turns = 0; turns < 4; ++turns) {
            const auto offsets = rules::PieceOffsets(type, turns);
            const size_t key = Key(type, turns);
            cells[key] = static_cast<int>(offsets.size());
            for (size_t k = 0; k < offsets.size(); ++k)
                shift[key][k] = offsets[k].y * rules::Board::kMaxSide + offsets[k].x;
            for (int y = 0; y < side; ++y)
                for (int x = 0; x < side; ++x) {
                    Bits covered = 0;
                    bool lies = true;
                    for (const rules::Cell& o : offsets) {
                        const rules::Cell c{x + o.x, y + o.y};
                        lies = lies && c.x >= 0 && c.y >= 0 && c.x < side && c.y < side;
                        if (lies) covered |= Bit(c);
                    }
                    if (!lies) continue;
                    cover[key][rules::Board::Index({x, y})] = covered;
                    onBoard[key] |= Bit({x, y});
                }
        }
}

Bits BoardMasks::FittingAnchors(int type, int turns, Bits taken) const {
    const size_t key = Key(type, turns);
    const Bits free = all & ~taken;
    // An anchor fits when the cell at each of its shifts is free; anchors that would carry a cell
    // off the board (and so wrap a row) are not in onBoard.
    Bits anchors = onBoard[key];
    for (int k = 0; k < cells[key]; ++k) {
        const int s = shift[key][static_cast<size_t>(k)];
        anchors &= s >= 0 ? free >> s : free << -s;
    }
    return anchors;
}

Bits BoardMasks::TouchingAnchors(const rules::DeckPiece& piece, int turns, const std::array<Bits, 9>& byValue) const {
    const size_t key = Key(piece.type, turns);
    Bits anchors = 0;
    for (int k = 0; k < cells[key]; ++k) {
        const int v = piece.values[static_cast<size_t>(k)];
        if (v < 1 || v > 8 || !byValue[static_cast<size_t>(v)]) continue;
        const Bits near = Grown(byValue[static_cast<size_t>(v)]);
        const int s = shift[key][static_cast<size_t>(k)];
        anchors |= s >= 0 ? near >> s : near << -s;
    }
    return anchors & onBoard[key];
}

std::array<int, rules::kPieceTypes> BoardMasks::PlacesLeft(Bits taken) const {
    std::array<int, rules::kPieceTypes> out{};
    for (int type = 0; type < rules::kPieceTypes; ++type)
        out[static_cast<size_t>(type)] = std::popcount(FittingAnchors(type, 0, taken));
    return out;
}

}  // namespace veltrane::coach
