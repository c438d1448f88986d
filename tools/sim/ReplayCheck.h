#pragma once
// The replay checker: plays a replay with the real rules — the real game screen in a headless
// world on the simulated clock, as the simulator plays — and says where it ends. The game's
// tools and the online service's verification link it; nothing of the caller's is touched (the
// world keeps a temporary folder of its own).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/replay/Replay.h"

namespace veltrane::sim {

struct ReplayCheckOptions {
    /// The last move must end the game (every stored replay is of a finished game).
    bool requireGameOver = true;
    /// The score reached must be the one the file states.
    bool requireStatedScore = true;
};

struct ReplayCheckResult {
    /// Every move was legal and the requirements above hold.
    bool ok = false;
    /// One line saying what is wrong (empty when ok).
    std::string error;
    /// Where the moves led, also when not ok (as far as they were played).
    int32_t score = 0;
    /// The board row by row, 0 for an empty cell (as the saved game holds it).
    std::vector<int32_t> board;
    size_t movesPlayed = 0;
    bool gameOver = false;
};

/// Plays the replay from its first deal. One check runs at a time in a process (the game's
/// single instances are process-wide); concurrent callers wait for each other.
ReplayCheckResult CheckReplay(const Replay& replay, const ReplayCheckOptions& options = {});
/// Decodes a replay file's bytes first; a file that does not decode is refused with the reason.
ReplayCheckResult CheckReplayBytes(std::span<const uint8_t> bytes, const ReplayCheckOptions& options = {});

}  // namespace veltrane::sim
