#pragma once
// How far a deck piece is turned; each step is a quarter turn clockwise on screen.
#include <cstdint>

namespace veltrane {

enum class RotationState : int32_t { Default = 0, R90 = 1, R180 = 2, R270 = 3 };

}  // namespace veltrane
