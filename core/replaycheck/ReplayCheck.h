#pragma once
// The replay checker: plays a replay's moves with the rules model, from its first deal, and says
// where they lead. No world, no files, nothing shared between calls: checks run side by side on
// any threads. The game's tools, the replay viewer's checks and the online service all use it.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/replay/Replay.h"

namespace veltrane {

struct ReplayCheckOptions {
    /// The last move must end the game (every stored replay is of a finished game).
    bool requireGameOver = true;
    /// The score reached must be the one the file states.
    bool requireStatedScore = true;
    /// A check still playing at this moment stops and fails (a replay is outside input).
    std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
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
    /// The deadline stopped the check.
    bool timedOut = false;
};

/// Plays the replay from its first deal; the pieces turn for free, as when a replay is watched.
ReplayCheckResult CheckReplay(const Replay& replay, const ReplayCheckOptions& options = {});
/// Decodes a replay file's bytes first; a file that does not decode is refused with the reason.
ReplayCheckResult CheckReplayBytes(std::span<const uint8_t> bytes, const ReplayCheckOptions& options = {});

}  // namespace veltrane
