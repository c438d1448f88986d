#pragma once
// Carries the chosen difficulty (and, for the daily deal, its day) from the menu into the game
// screen; one for the whole run.
#include <cstdint>
#include <memory>
#include <optional>

#include "core/replay/Replay.h"
#include "core/types/GameMode.h"
#include "runtime/Component.h"
#include "runtime/Ref.h"
#include "runtime/SingleInstance.h"

namespace veltrane {

class GameHolder : public rt::Component {
public:
    /// The registered one of this world (none until one registers).
    static rt::Ref<GameHolder>& Instance(rt::World& world) { return rt::InstanceOf<GameHolder>(world); }
    /// The held difficulty (the daily's board while a daily is held), Easy when no holder exists yet.
    static Difficulty CurrentDifficulty(rt::World& world);

    /// What is played now: the held difficulty, or the daily deal of the held day.
    static GameMode CurrentMode(rt::World& world);

    Difficulty difficulty = Difficulty::Easy;
    /// A daily deal: a new game is dealt from DailySeed(*daily) and its replay carries the day.
    std::optional<CalendarDay> daily;
    /// The seed of the next new game instead of a fresh one (tools and tests); taken once.
    std::optional<uint64_t> nextDeckSeed;
    /// A replay being watched: the game screen deals a new game from its seed and nothing of the
    /// player's is read or written (saved game, bests, achievements, rotations, leaderboards,
    /// replays). Whoever sets it clears it when the watching ends.
    std::shared_ptr<const Replay> playback;
    /// A practice game of the held difficulty's board: its own saved game, undo and the coach;
    /// it reaches no leaderboard and counts in no statistic or achievement.
    bool practice = false;

protected:
    void Awake() override;
};

}  // namespace veltrane
