#pragma once
// The statistics' counters of the game in progress (9s made, the longest cascade, the
// achievements earned), kept in a small companion beside its saved game, so that a game left
// for the menu or quit and resumed ends with the counts of all its moves. The companion names
// the score it was written at: one that does not match the saved game belongs to another game
// and is not taken.
#include <cstdint>
#include <optional>
#include <string>

namespace rt {
class DataFolder;
}

namespace veltrane {

struct GameCounters {
    int32_t score = 0;
    int32_t nines = 0;
    int32_t longestCascade = 0;
    int32_t achievements = 0;

    friend bool operator==(const GameCounters&, const GameCounters&) = default;

    static constexpr const char* kSuffix = ".counters";
    static constexpr size_t kMaxFileBytes = 4096;

    /// The companion of a saved game's file name.
    static std::string FileFor(const std::string& savedGameFile) { return savedGameFile + kSuffix; }
    static bool Save(rt::DataFolder& data, const std::string& savedGameFile, const GameCounters& counters);
    /// The counters kept for the saved game at `score`; none when there are none, they are
    /// damaged (with a log line) or they were written for another game.
    static std::optional<GameCounters> Load(const rt::DataFolder& data, const std::string& savedGameFile,
                                            int32_t score);
    static void Remove(rt::DataFolder& data, const std::string& savedGameFile);
};

}  // namespace veltrane
