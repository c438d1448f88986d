#pragma once
// Which of the two volumes a slider or an audio follower serves.
#include <cstdint>

namespace veltrane {

enum class VolumeItem : int32_t { Music = 0, Sound = 1 };

}  // namespace veltrane
