#pragma once
// The one-shot sound effects of the game.
#include <cstdint>

namespace veltrane {

enum class SoundSFX : int32_t {
    Dozen = 0,
    Combo = 1,
    Drop = 2,
    Invalid = 3,
    InvitationReceived = 4,
    Accepted = 5,
    Rejected = 6,
    NoResponse = 7,
    Starting = 8,
    Cancelled = 9,
    Win = 10,
    Lose = 11,
    Draw = 12,
    Score = 13,
    Explosion = 14,
    Achieved = 15,
};

}  // namespace veltrane
