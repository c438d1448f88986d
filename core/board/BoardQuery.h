#pragma once
// The questions asked of a board's cells — in bounds, free, does a shape fit at an anchor,
// which neighbours hold an equal number — answered in one place for the rules, the game-over
// test, the simulator, the benchmark and the tests, so they can never drift apart.
#include <vector>

#include "core/grid/XY.h"

namespace veltrane {

class Base;

class BoardQuery {
public:
    /// Whether (x, y) lies on a size × size board.
    static bool InBounds(XY at, int size);
    /// A board cell that holds nothing (a resting piece or a copy on its way out).
    static bool IsFree(const Base& board, XY at);
    /// The board cells a piece with these cell offsets covers with its first cell on anchor.
    static std::vector<XY> Cover(const std::vector<XY>& offsets, XY anchor);
    /// Every covered cell is free (an empty shape fits nowhere).
    static bool Fits(const Base& board, const std::vector<XY>& offsets, XY anchor);
    /// The shape fits with its first cell on some board cell.
    static bool FitsAnywhere(const Base& board, const std::vector<XY>& offsets);
    /// The neighbours of `at`, in direction order, holding a resting piece of `value`.
    static std::vector<XY> EqualNeighbours(const Base& board, XY at, int value);
};

}  // namespace veltrane
