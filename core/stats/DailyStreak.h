#pragma once
// The daily streak: the runs of consecutive calendar days (UTC, as the daily deal counts them)
// on which a daily game was finished, kept as runs of days so that years of play stay a small
// file. The current streak is the run that reaches today, or yesterday (today's daily may still
// be played); the best is the longest run ever. One JSON file in the data folder, written at
// each daily's game over; a file that cannot be read is set aside (with a log line) and the
// record rebuilt from the days the statistics record still holds.
//
// Counting stops at today: a day after today (the clock set back, a hand-edited file) counts
// for nothing, in the current streak or in the best, and no game over records one. Such days
// stay in the file, so a clock set back for a while loses no day really played.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/types/DailyDeal.h"

namespace rt {
class DataFolder;
}

namespace veltrane {

struct StreakFigures {
    int32_t current = 0;
    int32_t best = 0;

    friend bool operator==(const StreakFigures&, const StreakFigures&) = default;
};

class DailyStreak {
public:
    static constexpr const char* kFileName = "/streak.json";
    static constexpr size_t kMaxFileBytes = 64u << 10;
    /// Runs kept; the oldest beyond this leave only their length behind (in the best).
    static constexpr size_t kRunsKept = 1000;

    /// The record in the folder. When there is none yet, or it cannot be used (then set aside
    /// under its own name with a log line), it begins from the statistics' daily days.
    static DailyStreak Load(rt::DataFolder& data);
    /// Writes atomically; false (and a log line) on failure, the previous file then stays whole.
    bool Save(rt::DataFolder& data) const;
    /// Loads the record, adds the day and saves it when it changed: what a daily's game over does.
    static DailyStreak Record(rt::DataFolder& data, const CalendarDay& played, const CalendarDay& today);

    /// Notes that the daily of `played` was finished; false (nothing changes) for a day after
    /// `today` or one that is not a real day.
    bool Add(const CalendarDay& played, const CalendarDay& today);
    bool Played(const CalendarDay& day) const;
    StreakFigures Figures(const CalendarDay& today) const;

    std::string ToJson() const;
    /// The record in the text, or none with `error` saying why.
    static std::optional<DailyStreak> FromJson(std::string_view text, std::string& error);

    friend bool operator==(const DailyStreak&, const DailyStreak&) = default;

private:
    /// Consecutive days, as day numbers since 1970-01-01.
    struct Run {
        int32_t first = 0;
        int32_t last = 0;
        friend bool operator==(const Run&, const Run&) = default;
    };
    /// Ascending, with at least one day missed between two runs.
    std::vector<Run> runs;
    /// The longest run among those no longer kept.
    int32_t bestDropped = 0;
};

/// The day's number since 1970-01-01 (UTC), and back.
int32_t DayNumber(const CalendarDay& day);
CalendarDay DayOfNumber(int32_t number);

}  // namespace veltrane
