#pragma once
// Which day's deal the daily plays. The day comes from the wall clock (UTC), through a clock
// a test or tool can set on its world. A daily left unfinished is finished on its own deal,
// even after midnight: the menu offers it until its game ends, then today's.
#include <ctime>
#include <functional>

#include "core/types/DailyDeal.h"

namespace rt {
class World;
}

namespace veltrane::daily {

/// The world's wall clock for the calendar; std::time unless set.
void SetClock(rt::World& world, std::function<std::time_t()> now);
/// The moment by that clock, and its calendar day (UTC).
std::time_t Now(rt::World& world);
CalendarDay Today(rt::World& world);

/// The day the daily entry plays: an unfinished daily of an earlier day, else today.
CalendarDay DayToPlay(rt::World& world);
/// A daily of this day has a game in progress (its saved game is written).
void NoteInProgress(rt::World& world, const CalendarDay& day);
/// The daily of this day has ended; the next daily played is today's.
void NoteEnded(rt::World& world, const CalendarDay& day);

}  // namespace veltrane::daily
