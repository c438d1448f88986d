#pragma once
// What is being played: one of the three difficulties, or the daily deal, which is played on the
// Normal board with the decks of its day. The daily is a mode on top of a difficulty, so the
// difficulties' table keeps its three rows and the board, pieces and rules stay Normal's.
#include <optional>
#include <string>

#include "core/types/DailyDeal.h"
#include "core/types/Difficulty.h"

namespace veltrane {

/// The board the daily deal is played on.
inline constexpr Difficulty kDailyDifficulty = Difficulty::Normal;

struct GameMode {
    Difficulty difficulty = Difficulty::Easy;
    /// The day of a daily deal; none for an ordinary game.
    std::optional<CalendarDay> daily;

    bool IsDaily() const { return daily.has_value(); }
    friend bool operator==(const GameMode&, const GameMode&) = default;
};

inline GameMode OrdinaryMode(Difficulty d) { return {d, std::nullopt}; }
inline GameMode DailyMode(const CalendarDay& day) { return {kDailyDifficulty, day}; }

/// "Easy", "Normal", "Hard" or "Daily": the mode's name in files.
inline std::string ModeName(const GameMode& mode) { return mode.IsDaily() ? "Daily" : DifficultyName(mode.difficulty); }

/// The saved game of the mode; a daily keeps one per day, so a game left unfinished on its day
/// is never confused with another day's deal.
inline std::string SavedGameFileOf(const GameMode& mode) {
    if (mode.IsDaily()) return "/MySavedGameDaily-" + DayKey(*mode.daily) + ".gameData";
    return FactsOf(mode.difficulty).savedGameFile;
}

/// The online board of the mode: "leaderBoardDaily/2026-12-24" for the daily deal.
inline std::string LeaderboardOf(const GameMode& mode) {
    if (mode.IsDaily()) return std::string(kDailyLeaderboard) + "/" + DayKey(*mode.daily);
    return FactsOf(mode.difficulty).leaderboard;
}

}  // namespace veltrane
