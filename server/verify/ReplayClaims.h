#pragma once
// What an uploaded replay claims besides its moves, checked before anything is played: whose
// game it is (the account that uploads it) and what it spent on turns (no turned drop beyond the
// rotations it had). The server sees no video: a replay may claim only so many rotations at its
// start and only so many videos for the time it was played.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/replay/Replay.h"

namespace vs {

struct ClaimLimits {
    std::size_t maxReplayBytes = 0;  ///< decoded; larger replays are refused unread
    bool acceptUnbound = false;      ///< a replay written before the game recorded whose it is
    int maxStartRotations = 30;      ///< rotations left when the game began
    double maxVideosPerMinute = 2;   ///< videos watched, per minute of play
};

/// What the server keeps of an accepted replay: the game itself, whoever claims it.
struct ReplayClaims {
    std::string print;   ///< digest of the deal and the moves, without the binding or the score
    bool bound = false;  ///< the replay says whose it is
};

/// Why the replay may not stand for `uid` at `nowMs`, or none (and `out` filled).
std::optional<std::string> CheckClaims(std::string_view base64Text, const std::string& uid, std::int64_t nowMs,
                                       const ClaimLimits& limits, ReplayClaims& out);

/// The pass over the moves alone: every turned drop paid from the rotations at the start and
/// the videos before it, each video within its moves' times and the rate the limits allow.
std::optional<std::string> CheckRotations(const veltrane::Replay& replay, const ClaimLimits& limits);

}  // namespace vs
