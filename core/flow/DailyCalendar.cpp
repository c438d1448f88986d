#include "core/flow/DailyCalendar.h"

#include "core/types/GameMode.h"
#include "runtime/DataFolder.h"
#include "runtime/PreferenceStore.h"
#include "runtime/World.h"

namespace veltrane::daily {
namespace {

/// Preference: the day of the daily whose game is in progress.
constexpr const char* kInProgressKey = "dailyInProgress";

struct Clock {
    std::function<std::time_t()> now;
};

bool Before(const CalendarDay& a, const CalendarDay& b) {
    if (a.year != b.year) return a.year < b.year;
    if (a.month != b.month) return a.month < b.month;
    return a.day < b.day;
}

}  // namespace

void SetClock(rt::World& world, std::function<std::time_t()> now) { world.Local<Clock>().now = std::move(now); }

std::time_t Now(rt::World& world) {
    const Clock& clock = world.Local<Clock>();
    return clock.now ? clock.now() : std::time(nullptr);
}

CalendarDay Today(rt::World& world) { return DayOf(Now(world)); }

CalendarDay DayToPlay(rt::World& world) {
    const CalendarDay today = Today(world);
    const auto held = ParseDayKey(world.Prefs().GetString(kInProgressKey));
    // Only a day before today whose saved game is still there; a day "in the future" (a clock
    // set back) is not trusted.
    if (held && Before(*held, today) && world.Data().Exists(SavedGameFileOf(DailyMode(*held)))) return *held;
    return today;
}

void NoteInProgress(rt::World& world, const CalendarDay& day) {
    const std::string key = DayKey(day);
    if (world.Prefs().GetString(kInProgressKey) == key) return;
    world.Prefs().SetString(kInProgressKey, key);
    world.Prefs().Flush();
}

void NoteEnded(rt::World& world, const CalendarDay& day) {
    if (world.Prefs().GetString(kInProgressKey) == DayKey(day)) {
        world.Prefs().DeleteKey(kInProgressKey);
        world.Prefs().Flush();
    }
}

}  // namespace veltrane::daily
