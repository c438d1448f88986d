#pragma once

#include <cstdint>
#include <vector>

namespace veltrane {

/// The saved game of one difficulty. Members are written in declaration order; a
/// default-constructed Game is the empty record (no game in progress).
struct Game {
    int32_t bestScore = 0;
    int32_t totalScore = 0;
    std::vector<int32_t> onBoardValues;            // row by row, 0 for an empty cell
    std::vector<std::vector<int32_t>> matchScore;  // kept for the file layout; the game leaves it empty
    std::vector<int32_t> deck0;                    // cell values of each deck's piece, in cell order
    std::vector<int32_t> deck1;
    std::vector<int32_t> deck2;
    int32_t deck0type = -1;  // piece type 0..9, -1 for an empty deck
    int32_t deck1type = -1;
    int32_t deck2type = -1;

    bool operator==(const Game&) const = default;
};

}  // namespace veltrane
