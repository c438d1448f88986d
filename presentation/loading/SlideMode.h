#pragma once
// How the loading indicator's piece crosses its track: in jumps or smoothly.
#include <cstdint>

namespace veltrane {

enum class SlideMode : int32_t { Step = 0, Lerp = 1 };

}  // namespace veltrane
