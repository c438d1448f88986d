#pragma once
// Carries the chosen difficulty (and, for the daily deal, its day) from the menu into the game
// screen; one for the whole run.
#include <optional>

#include "core/types/GameMode.h"
#include "runtime/Component.h"
#include "runtime/Ref.h"

namespace veltrane {

class GameHolder : public rt::Component {
public:
    static rt::Ref<GameHolder> instance;
    /// The held difficulty, Easy when no holder exists yet.
    static Difficulty CurrentDifficulty();

    /// What is played now: the held difficulty, or the daily deal of the held day.
    static GameMode CurrentMode();

    Difficulty difficulty = Difficulty::Easy;
    /// The day of the daily deal being played; none for an ordinary game.
    std::optional<CalendarDay> daily;

protected:
    void Awake() override;
};

}  // namespace veltrane
