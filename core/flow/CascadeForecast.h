#pragma once
// What a drop will set off, worked out before it happens: the rules' own drop cycle
// (core/rules) played on a plain copy of the board's numbers, in the board's coordinates. The
// game is never touched, so the hand can ask at every drag step.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/grid/XY.h"

namespace veltrane {

class Base;

/// The numbers on a board, 0 for an empty cell; at most 8 × 8.
struct BoardValues {
    static constexpr int kMaxSide = 8;
    int size = 0;
    std::array<int8_t, kMaxSide * kMaxSide> value{};

    int At(XY c) const { return value[static_cast<std::size_t>(c.posy * kMaxSide + c.posx)]; }
    void Set(XY c, int v) { value[static_cast<std::size_t>(c.posy * kMaxSide + c.posx)] = static_cast<int8_t>(v); }
    /// The resting pieces of a live board.
    static BoardValues Of(const Base& board);
};

struct CascadeForecast {
    struct Merge {
        XY from;        ///< the examined cell that empties
        XY to;          ///< the neighbour that goes up by one
        int pass = 0;   ///< 0 for the pass over the dropped cells
        int order = 0;  ///< position in the whole cascade, from 0
    };
    std::vector<Merge> merges;
    std::vector<XY> nines;  ///< cells whose piece reaches 9 and leaves, in the order they leave
    int32_t points = 0;     ///< everything the move scores
    int passes = 0;         ///< passes that merged something (the length of the cascade)
    int bestRun = 0;        ///< the longest run 9, 8, 7 … a scored list ends with
    BoardValues after;      ///< the board once the cycle has ended

    /// Plays the drop of pieceValues onto cells (same order, cells free). A cell off the board
    /// forecasts nothing.
    static CascadeForecast Of(const BoardValues& board, const std::vector<XY>& cells,
                              const std::vector<int>& pieceValues);
};

}  // namespace veltrane
