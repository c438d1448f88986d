#pragma once
// The local record of finished games: totals per mode (each difficulty and the daily deal),
// the best of each daily's day, and the most recent games of each mode for the statistics
// screen's plot and list. One JSON file in the data folder, written at each game over, capped
// in size; a file that cannot be read is set aside (with a log line) and a fresh record begun.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/types/GameMode.h"

namespace rt {
class DataFolder;
}

namespace veltrane {

/// One finished game, as the record keeps it.
struct FinishedGame {
    GameMode mode;
    int32_t score = 0;
    /// The most match passes one drop set off in a row.
    int32_t longestCascade = 0;
    /// 9s made (each flies off the board).
    int32_t nines = 0;
    /// Achievements first earned in this game.
    int32_t achievements = 0;
    /// When it ended, seconds since 1970 (UTC).
    int64_t endedAt = 0;
    /// The game's replay file in the data folder; empty when it has none.
    std::string replay;

    friend bool operator==(const FinishedGame&, const FinishedGame&) = default;
};

/// The totals of one mode.
struct ModeTotals {
    int32_t played = 0;
    int64_t totalScore = 0;
    int32_t best = 0;
    int32_t longestCascade = 0;
    int64_t nines = 0;
    int64_t achievements = 0;

    int32_t Average() const { return played > 0 ? static_cast<int32_t>(totalScore / played) : 0; }
    friend bool operator==(const ModeTotals&, const ModeTotals&) = default;
};

class PlayStatistics {
public:
    static constexpr const char* kFileName = "/statistics.json";
    static constexpr size_t kMaxFileBytes = 256u << 10;
    /// Recent games kept per mode, and daily days whose best is kept.
    static constexpr size_t kRecentPerMode = 40;
    static constexpr size_t kDailyDaysKept = 400;
    /// The modes in the order the screen shows them.
    static const std::vector<std::string>& ModeNames();

    /// The record in the folder; empty when there is none. A file that cannot be used is set
    /// aside under its own name with a log line, and the record starts empty.
    static PlayStatistics Load(rt::DataFolder& data);
    /// Writes atomically; false (and a log line) on failure, the previous file then stays whole.
    bool Save(rt::DataFolder& data) const;
    /// Loads the record, adds the game and saves it: what a game over does. A daily also
    /// counts in the streak record (see DailyStreak).
    static PlayStatistics Record(rt::DataFolder& data, const FinishedGame& game);

    void Add(const FinishedGame& game);
    /// The totals of a mode by name ("Easy" … "Daily"); zeros for a mode never played.
    ModeTotals Totals(const std::string& modeName) const;
    /// The mode's recent games, oldest first.
    std::vector<FinishedGame> Recent(const std::string& modeName) const;
    /// The best finished score of a daily's day (0 when none).
    int32_t DailyBest(const CalendarDay& day) const;
    /// The best of a daily's day, or none when no daily of that day was finished.
    std::optional<int32_t> DailyResult(const CalendarDay& day) const;
    /// The days whose daily was finished, oldest first (the last kDailyDaysKept).
    std::vector<CalendarDay> DailyDays() const;

    std::string ToJson() const;
    /// The record in the text, or none with `error` saying why.
    static std::optional<PlayStatistics> FromJson(std::string_view text, std::string& error);

    friend bool operator==(const PlayStatistics&, const PlayStatistics&) = default;

private:
    std::map<std::string, ModeTotals> totals;
    std::map<std::string, std::deque<FinishedGame>> recent;
    /// Keyed by "YYYY-MM-DD", so the oldest day sorts first.
    std::map<std::string, int32_t> dailyBests;
};

}  // namespace veltrane
