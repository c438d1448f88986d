#pragma once
// A move's outcome as the screen plays it, pass by pass: which examined cell sends a copy of
// its piece to which neighbour, the number each neighbour shows once its copy lands, the 9s
// that leave after the pass and the lists that score. The numbers come from the rules' own
// merges, replayed on the board the drop started from, so the screen ends on the rules' board.
#include <vector>

#include "core/grid/XY.h"
#include "core/rules/GameState.h"

namespace veltrane {

struct CascadeScript {
    struct Flight {
        XY from;
        XY to;
        int value = 0;    ///< the number the copy carries (the examined piece's)
        int arrival = 0;  ///< what the neighbour shows once the copy lands
    };
    struct Pass {
        /// The cells examined, and for each the neighbours it caught (empty lists included).
        std::vector<XY> examined;
        std::vector<std::vector<XY>> caught;
        std::vector<Flight> flights;
        /// The pieces that reach 9 and leave after this pass, row by row from the top, with the
        /// list each one scores (index into the outcome's chains, -1 for none).
        std::vector<XY> nines;
        std::vector<int> nineChains;
        bool Merges() const { return !flights.empty(); }
    };

    /// Every pass that merged, then the last one that found nothing.
    std::vector<Pass> passes;
    /// The lists settled at the end of the cycle (indices into the outcome's chains).
    std::vector<int> endChains;

    /// `dropped`: the board with the piece's numbers on it, before the cascade.
    static CascadeScript Of(const rules::Board& dropped, const rules::MoveOutcome& outcome);
};

inline XY ToXY(rules::Cell c) { return XY(c.x, c.y); }
inline rules::Cell ToCell(XY c) { return {c.posx, c.posy}; }

}  // namespace veltrane
