#pragma once
// The eight neighbours of a cell. The names are labels; the step of each is what binds
// (posy grows downwards on screen, so `up` steps one row towards the bottom).
#include <cstdint>

namespace veltrane {

enum class Direction : int32_t {
    left = 0,
    up = 1,
    right = 2,
    down = 3,
    upLeft = 4,
    upRight = 5,
    downRight = 6,
    downLeft = 7,
};

}  // namespace veltrane
