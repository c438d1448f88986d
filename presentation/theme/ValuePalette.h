#pragma once
// The colours of the values 1 to 9 in use: the look's own (Theme), or, with the colour-blind
// aid on, a palette whose values stay apart for protanopia, deuteranopia and tritanopia as well
// as for normal sight (a test checks every pair under a standard simulation of each). Both put
// dark or white numbers on the cells with at least the WCAG AA contrast of 4.5 : 1.
#include <array>

#include "runtime/Math.h"

namespace rt {
class World;
}

namespace veltrane {

class ValuePalette {
public:
    using Colors = std::array<rt::Color, 10>;  ///< index = value (0 unused)

    /// The colour-safe cells and their numbers (the same by day and by night).
    static const Colors& SafePieces();
    static const Colors& SafeNumbers();

    /// The cells and numbers in use now: the current look's, or the safe ones with the aid on.
    static const Colors& Pieces(rt::World& world);
    static const Colors& Numbers(rt::World& world);
    static rt::Color Piece(rt::World& world, int value);
    static rt::Color Number(rt::World& world, int value);
};

}  // namespace veltrane
