#pragma once
// The three difficulties. Shared by the rules, the player's record and the presentation.
#include <cstdint>
#include <optional>
#include <string_view>

namespace veltrane {

enum class Difficulty : int32_t { Easy = 0, Normal = 1, Hard = 2 };

inline constexpr Difficulty kAllDifficulties[] = {Difficulty::Easy, Difficulty::Normal, Difficulty::Hard};

/// Everything that differs between the difficulties, one row each, in Difficulty order.
struct DifficultyFacts {
    Difficulty difficulty;
    const char* name;           ///< "Easy": the name used in files and the interface's keys
    const char* textKey;        ///< "easy": the word's key in the text table
    int boardSide;              ///< cells a side
    float cellSize;             ///< spacing of a deck's cells, interface units
    float deckScale;            ///< a deck is drawn this much smaller than the board
    const char* deviceBestKey;  ///< preference: best score on this device
    const char* savedGameFile;
    const char* leaderboard;
    const char* screenshot;  ///< stem of the game-over screenshot
};

inline constexpr DifficultyFacts kDifficultyFacts[] = {
    {Difficulty::Easy, "Easy", "easy", 8, 60, 0.71428573f, "deviceBestScoreEasyNew", "/MySavedGameEasyNew.gameData",
     "leaderBoardEasyNew", "screenshotEasy"},
    {Difficulty::Normal, "Normal", "normal", 7, 60, 0.625f, "deviceBestScoreNormalNew",
     "/MySavedGameNormalNew.gameData", "leaderBoardNormalNew", "screenshotNormal"},
    {Difficulty::Hard, "Hard", "hard", 6, 60, 0.53571427f, "deviceBestScoreHardNew", "/MySavedGameHardNew.gameData",
     "leaderBoardHardNew", "screenshotHard"},
};

/// The row of a difficulty; anything but Easy and Hard reads as Normal.
inline constexpr const DifficultyFacts& FactsOf(Difficulty d) {
    if (d == Difficulty::Easy) return kDifficultyFacts[0];
    if (d == Difficulty::Hard) return kDifficultyFacts[2];
    return kDifficultyFacts[1];
}

/// "Easy", "Normal" or "Hard"; the name used in files and the interface's keys.
inline const char* DifficultyName(Difficulty d) { return FactsOf(d).name; }

inline std::optional<Difficulty> ParseDifficulty(std::string_view name) {
    for (const DifficultyFacts& f : kDifficultyFacts)
        if (name == f.name) return f.difficulty;
    return std::nullopt;
}

}  // namespace veltrane
