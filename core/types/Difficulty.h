#pragma once
// The three difficulties. Shared by the rules, the player's record and the presentation.
#include <cstdint>
#include <optional>
#include <string_view>

namespace veltrane {

enum class Difficulty : int32_t { Easy = 0, Normal = 1, Hard = 2 };

inline constexpr Difficulty kAllDifficulties[] = {Difficulty::Easy, Difficulty::Normal, Difficulty::Hard};

/// "Easy", "Normal" or "Hard"; the name used in files and the interface's keys.
inline const char* DifficultyName(Difficulty d) {
    switch (d) {
        case Difficulty::Easy: return "Easy";
        case Difficulty::Hard: return "Hard";
        default: return "Normal";
    }
}

inline std::optional<Difficulty> ParseDifficulty(std::string_view name) {
    if (name == "Easy") return Difficulty::Easy;
    if (name == "Normal") return Difficulty::Normal;
    if (name == "Hard") return Difficulty::Hard;
    return std::nullopt;
}

}  // namespace veltrane
