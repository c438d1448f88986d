#pragma once
// The one place where the server plays the game: a replay's moves with the game's own rules.
#include <string>

#include "server/verify/ReplayOutcome.h"

namespace vs {

/// Plays the replay file's moves; a replay of more than `maxMoves` moves is refused unplayed.
ReplayOutcome ReplayWithRules(const std::string& bytes, unsigned maxMoves);

}  // namespace vs
