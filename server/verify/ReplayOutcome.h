#pragma once
// What replaying an uploaded replay with the game's rules showed: the game it claims to be and
// the score the moves really reach.
#include <cstdint>
#include <optional>
#include <string>

#include "core/types/DailyDeal.h"
#include "core/types/Difficulty.h"

namespace vs {

struct ReplayOutcome {
    bool ok = false;
    std::string error;  ///< why the replay could not be played (when !ok)
    veltrane::Difficulty difficulty = veltrane::Difficulty::Normal;
    std::uint64_t seed = 0;
    std::optional<veltrane::CalendarDay> dailyDay;  ///< the day of a daily deal's game
    std::int64_t score = 0;                         ///< the final score the replayed moves reach
    std::size_t moves = 0;

    static ReplayOutcome Failed(std::string why) {
        ReplayOutcome o;
        o.error = std::move(why);
        return o;
    }

    /// One line of JSON: how the replay checker hands its finding to the server.
    std::string ToLine() const;
    /// Reads such a line; a line that is not one reads as a failed check.
    static ReplayOutcome FromLine(const std::string& line);
};

}  // namespace vs
