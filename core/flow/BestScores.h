#pragma once
// The player's best scores per difficulty: read from the local user record (the signed-in
// manager's, else one kept for the screen), raised by the score, merged with the best a saved
// game knew, and recorded on the device and in the record's file at game over.
#include <cstdint>
#include <memory>
#include <optional>

#include "core/types/GameMode.h"

namespace rt {
class World;
}

namespace veltrane {

class User;

class BestScores {
public:
    /// Keeps the best of a daily deal's day instead: from here on every call reads and raises
    /// that best (whatever difficulty it names), and the difficulty's record is left alone.
    void UseDaily(int32_t dayBest);
    bool IsDaily() const { return dailyBest.has_value(); }
    /// The local user record; never null.
    User* LocalUser(rt::World& world);
    /// The best of the difficulty (0 when missing).
    int32_t Best(rt::World& world, Difficulty difficulty);
    /// The best of the difficulty, entered as 0 when the record has none yet.
    int32_t BestOrNew(rt::World& world, Difficulty difficulty);
    /// Raises the record's best to score when it is higher; true when it was.
    bool Raise(rt::World& world, Difficulty difficulty, int32_t score);
    /// Takes over a saved game's best when it is higher than the record's.
    void MergeSaved(rt::World& world, Difficulty difficulty, int32_t savedBest);
    /// A new best at game over: kept as the device best and in the record's file.
    void RecordGameOverBest(rt::World& world, Difficulty difficulty, int32_t score);

private:
    std::shared_ptr<User> fallbackUser;
    std::optional<int32_t> dailyBest;
};

/// The highest best of the difficulty the game knows anywhere: the player's record, the device
/// best and the saved game's (a game left before its end may hold a best the record lacks).
int32_t HighestKnownBest(rt::World& world, Difficulty difficulty);
/// The same for a daily deal's day: the statistics record's best of that day and its saved game's.
int32_t HighestKnownDailyBest(rt::World& world, const CalendarDay& day);
/// The best of every daily deal played.
int32_t AllTimeDailyBest(rt::World& world);

}  // namespace veltrane
