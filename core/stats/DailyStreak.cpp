#include "core/stats/DailyStreak.h"

#include <algorithm>
#include <chrono>
#include <climits>

#include <nlohmann/json.hpp>

#include "core/stats/PlayStatistics.h"
#include "runtime/DataFolder.h"
#include "runtime/JsonLimits.h"
#include "runtime/Log.h"

namespace veltrane {
namespace {

using Json = nlohmann::json;
constexpr int kVersion = 1;

}  // namespace

int32_t DayNumber(const CalendarDay& day) {
    const std::chrono::year_month_day ymd{std::chrono::year{day.year},
                                          std::chrono::month{static_cast<unsigned>(day.month)},
                                          std::chrono::day{static_cast<unsigned>(day.day)}};
    return static_cast<int32_t>(std::chrono::sys_days{ymd}.time_since_epoch().count());
}

CalendarDay DayOfNumber(int32_t number) {
    const std::chrono::year_month_day ymd{std::chrono::sys_days{std::chrono::days{number}}};
    return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

bool DailyStreak::Add(const CalendarDay& played, const CalendarDay& today) {
    if (!IsValidDay(played) || !IsValidDay(today)) return false;
    const int32_t n = DayNumber(played);
    if (n > DayNumber(today)) return false;
    // The first run that ends no earlier than the day before: the day joins it, or the one
    // before it, or stands alone.
    auto it = std::lower_bound(runs.begin(), runs.end(), n - 1, [](const Run& r, int32_t v) { return r.last < v; });
    if (it != runs.end() && it->first <= n && n <= it->last) return false;
    if (it != runs.end() && it->last == n - 1) {
        it->last = n;
        // It may close the gap to the next run.
        auto next = std::next(it);
        if (next != runs.end() && next->first == n + 1) {
            it->last = next->last;
            runs.erase(next);
        }
    } else if (it != runs.end() && it->first == n + 1) {
        it->first = n;
    } else {
        runs.insert(it, Run{n, n});
    }
    while (runs.size() > kRunsKept) {
        bestDropped = std::max(bestDropped, runs.front().last - runs.front().first + 1);
        runs.erase(runs.begin());
    }
    return true;
}

bool DailyStreak::Played(const CalendarDay& day) const {
    if (!IsValidDay(day)) return false;
    const int32_t n = DayNumber(day);
    return std::any_of(runs.begin(), runs.end(), [n](const Run& r) { return r.first <= n && n <= r.last; });
}

StreakFigures DailyStreak::Figures(const CalendarDay& today) const {
    StreakFigures figures{0, bestDropped};
    if (!IsValidDay(today)) return figures;
    const int32_t now = DayNumber(today);
    for (const Run& r : runs) {
        if (r.first > now) break;  // days ahead of the clock count for nothing
        const int32_t last = std::min(r.last, now);
        const int32_t length = last - r.first + 1;
        figures.best = std::max(figures.best, length);
        if (last >= now - 1) figures.current = length;
    }
    return figures;
}

std::string DailyStreak::ToJson() const {
    Json list = Json::array();
    for (const Run& r : runs) list.push_back({DayKey(DayOfNumber(r.first)), DayKey(DayOfNumber(r.last))});
    return Json{{"version", kVersion}, {"runs", list}, {"bestDropped", bestDropped}}.dump();
}

std::optional<DailyStreak> DailyStreak::FromJson(std::string_view text, std::string& error) {
    auto parsed = rt::ParseJson<Json>(text, {kMaxFileBytes, 4}, error);
    if (!parsed) return std::nullopt;
    const Json& j = *parsed;
    auto fail = [&](std::string why) -> std::optional<DailyStreak> {
        error = std::move(why);
        return std::nullopt;
    };
    if (!j.is_object()) return fail("not a JSON object");
    const auto version = j.find("version");
    if (version == j.end() || !version->is_number_integer() || version->get<int64_t>() != kVersion)
        return fail("not a version this game reads");
    DailyStreak streak;
    const auto dropped = j.find("bestDropped");
    if (dropped == j.end() || !dropped->is_number_integer() || dropped->get<int64_t>() < 0 ||
        dropped->get<int64_t>() > 4000000)
        return fail("the earlier best is not a count of days");
    streak.bestDropped = dropped->get<int32_t>();
    const auto list = j.find("runs");
    if (list == j.end() || !list->is_array()) return fail("no runs of days");
    if (list->size() > kRunsKept) return fail("more runs than the record keeps");
    for (const Json& e : *list) {
        if (!e.is_array() || e.size() != 2 || !e[0].is_string() || !e[1].is_string())
            return fail("a run is not two days");
        const auto first = ParseDayKey(e[0].get<std::string>()), last = ParseDayKey(e[1].get<std::string>());
        if (!first || !last) return fail("a run is not two days");
        const Run r{DayNumber(*first), DayNumber(*last)};
        if (r.first > r.last) return fail("a run ends before it begins");
        // Two runs with no day missed between them would be one: the file was not written by us.
        if (!streak.runs.empty() && r.first <= streak.runs.back().last + 1) return fail("runs out of order");
        streak.runs.push_back(r);
    }
    return streak;
}

DailyStreak DailyStreak::Load(rt::DataFolder& data) {
    const auto read = data.ReadChecked(kFileName, kMaxFileBytes);
    if (read.status != rt::safefile::ReadStatus::Missing) {
        std::string error = "the file cannot be read: " + read.error;
        if (read) {
            if (auto streak = FromJson(read.bytes, error)) return std::move(*streak);
        }
        data.SetAside(kFileName, error);
        rt::Log::Error(std::string("Streak: ") + kFileName + " is not usable (" + error +
                       "); the streak is counted again from the statistics");
    }
    // No record yet (or none usable): the days the statistics keep are the best account left.
    // Without a clock here every kept day is taken; Figures still counts none ahead of today.
    DailyStreak streak;
    for (const CalendarDay& day : PlayStatistics::Load(data).DailyDays()) streak.Add(day, {9999, 12, 31});
    return streak;
}

bool DailyStreak::Save(rt::DataFolder& data) const {
    if (data.Write(kFileName, ToJson())) return true;
    rt::Log::Error(std::string("Streak: cannot write ") + kFileName + "; the previous record is kept");
    return false;
}

DailyStreak DailyStreak::Record(rt::DataFolder& data, const CalendarDay& played, const CalendarDay& today) {
    DailyStreak streak = Load(data);
    const bool known = streak.Played(played);
    if (streak.Add(played, today) || (known && !data.Exists(kFileName))) {
        streak.Save(data);
    } else if (!known) {
        rt::Log::Info("Streak: the daily of " + DayKey(played) + " is after today (" + DayKey(today) +
                      "); the clock is not trusted and the day is not counted");
    }
    return streak;
}

}  // namespace veltrane
