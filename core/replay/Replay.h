#pragma once
// One finished (or, in the side file, unfinished) game as the moves that made it: the deck
// seed, the board it was played on and every drop. With the rules, that is the whole game.
#include <cstdint>
#include <optional>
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

struct Replay {
    uint64_t seed = 0;
    Difficulty difficulty = Difficulty::Easy;
    /// The calendar day of a daily deal (its seed is that day's); none for an ordinary game.
    std::optional<CalendarDay> daily;
    std::vector<ReplayMove> moves;
    /// The score the game reached with these moves.
    int32_t finalScore = 0;

    bool operator==(const Replay&) const = default;
};

}  // namespace veltrane
