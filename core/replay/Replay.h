#pragma once
// One finished (or, in the side file, unfinished) game as the moves that made it: the deck
// seed, the board it was played on and every drop. With the rules, that is the whole game.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/types/DailyDeal.h"
#include "core/types/Difficulty.h"

namespace veltrane {

/// One drop: the deck slot (0–2), the quarter turns the piece had made (0–3), the board cell
/// its first cell went to, and the time since the previous drop (or since the decks were
/// first dealt).
struct ReplayMove {
    int deck = 0;
    int turns = 0;
    int x = 0;
    int y = 0;
    uint32_t millis = 0;

    bool operator==(const ReplayMove&) const = default;
};

/// A rewarded video watched to its end during the game: after `beforeMove` drops, at
/// `atMillis` of play (the drops' times added up, plus the time since the last one).
struct ReplayVideo {
    uint32_t beforeMove = 0;
    uint32_t atMillis = 0;

    bool operator==(const ReplayVideo&) const = default;
};

/// Whose game it is and what it could spend on turns: the account that played it, when it
/// began (Unix time, ms), the rotations left when it began and every video that paid more.
/// The server holds an uploaded replay to these; a replay written before they were recorded
/// has none.
struct ReplayBinding {
    std::string player;
    int64_t startedMs = 0;
    int32_t rotations = 0;
    std::vector<ReplayVideo> videos;

    bool operator==(const ReplayBinding&) const = default;
};

struct Replay {
    uint64_t seed = 0;
    Difficulty difficulty = Difficulty::Easy;
    /// The calendar day of a daily deal (its seed is that day's); none for an ordinary game.
    std::optional<CalendarDay> daily;
    std::vector<ReplayMove> moves;
    /// The score the game reached with these moves.
    int32_t finalScore = 0;
    std::optional<ReplayBinding> binding;

    bool operator==(const Replay&) const = default;
};

}  // namespace veltrane
