#pragma once
// The drop cycle on a board's numbers: pass after pass, each examined cell catches its equal
// neighbours (first come first served, in neighbour order) and empties, each caught neighbour
// goes up by one; after every pass each 9 scores and leaves, row by row from the top; at the
// end every resting piece's promotion list is settled. Lists are shared by the pieces that
// merged into each other, and a shared list scores once for every piece holding it.
#include <cstdint>
#include <span>
#include <vector>

#include "core/rules/Board.h"

namespace veltrane::rules {

/// The neighbours of a cell in the order the rules examine them: left, down, right, up,
/// down-left, down-right, up-right, up-left (rows growing downwards).
inline constexpr Cell kNeighbourSteps[8] = {{-1, 0}, {0, 1}, {1, 0}, {0, -1}, {-1, 1}, {1, 1}, {1, -1}, {-1, -1}};

struct Merge {
    Cell from;      ///< the examined cell that empties
    Cell to;        ///< the neighbour that goes up by one
    int pass = 0;   ///< 0 for the pass over the dropped cells
    int order = 0;  ///< position in the whole cascade, from 0
};

/// One promotion list that scored when it was settled (two or more distinct values): where, in
/// which pass (`passes` for the end of the cycle), and what it was worth.
struct ScoredChain {
    Cell at;
    int pass = 0;
    bool nine = false;  ///< the piece reached 9 and left (else the end of the cycle settled it)
    int32_t points = 0;
    int run = 0;  ///< the run 9, 8, 7 … the list ends with (the achievement it may earn)
    /// The achievements this list earned, a bit per run (the move fills it in).
    uint16_t earned = 0;
};

struct CascadeOutcome {
    std::vector<Merge> merges;
    std::vector<Cell> nines;          ///< cells whose piece reaches 9 and leaves, in the order they leave
    std::vector<int> ninePasses;      ///< the pass each of those leaves in
    std::vector<ScoredChain> chains;  ///< in the order they were settled
    int passes = 0;                   ///< passes that merged something (the length of the cascade)
    int32_t points = 0;               ///< everything the drop scores (saturating)
    int bestRun = 0;                  ///< the longest run 9, 8, 7 … a scored list ends with

    void Clear();
};

/// Plays the cycle after the numbers of a drop were put on `dropped` (in the piece's cell
/// order). Every dropped cell must be on the board. `out` is cleared first.
void PlayCascade(Board& board, std::span<const Cell> dropped, CascadeOutcome& out);

}  // namespace veltrane::rules
