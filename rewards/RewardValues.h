#pragma once
// The vocabulary of rewards; no operation of the game reads or writes these yet.
#include <cstdint>

namespace veltrane {

enum class RewardPurpose : int32_t { Rotation = 0, ExtraMove = 1, Bomb = 2 };
enum class RewardVideoState : int32_t { Default = 0, Started = 1, Cancelled = 2, Rewarded = 3 };
enum class VideoAdState : int32_t { Default = 0, NoVideo = 1, VideoAvailable = 2, Active = 3, NotActive = 4 };

}  // namespace veltrane
