#pragma once
// A board coordinate or an offset within a piece: column posx (0 at the left) and row posy
// (0 at the top). Held by value; the game never changes a pair once built.
#include <cstdint>

namespace veltrane {

struct XY {
    int32_t posx = 0;
    int32_t posy = 0;

    constexpr XY() = default;
    constexpr XY(int32_t X, int32_t Y) : posx(X), posy(Y) {}
    constexpr bool operator==(const XY&) const = default;
};

}  // namespace veltrane
