#pragma once
// The one place where the server plays the game: a replay's moves with the rules model.
#include <chrono>
#include <string>

#include "server/verify/ReplayOutcome.h"

namespace vs {

/// Plays the replay file's moves; a replay of more than `maxMoves` moves is refused unplayed, and
/// one still playing at `deadline` is stopped there and refused.
ReplayOutcome ReplayWithRules(
    const std::string& bytes, unsigned maxMoves,
    std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max());

}  // namespace vs
