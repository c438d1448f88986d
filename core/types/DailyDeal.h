#pragma once
// The daily deal's calendar: every player gets the same decks on the same calendar day (UTC),
// from a seed derived from the date alone. The game, the replay checker and the server share
// these few lines, so the seed can never differ between them.
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace veltrane {

/// A calendar day of the Gregorian calendar, as the daily deal counts days (UTC).
struct CalendarDay {
    int year = 1970;
    int month = 1;
    int day = 1;

    friend bool operator==(const CalendarDay&, const CalendarDay&) = default;
};

/// The daily deal is always played on this board.
inline constexpr const char* kDailyLeaderboard = "leaderBoardDaily";
/// The replays of the boards' entries, kept beside the boards so that reading a board costs
/// only its entries: the replay of BOARD/uid is at "leaderBoardReplays/BOARD/uid", read one at
/// a time.
inline constexpr const char* kLeaderboardReplays = "leaderBoardReplays";

constexpr bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

constexpr int DaysInMonth(int year, int month) {
    constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

constexpr bool IsValidDay(const CalendarDay& d) {
    return d.year >= 2000 && d.year <= 9999 && d.day >= 1 && d.day <= DaysInMonth(d.year, d.month);
}

/// The deck seed of a day: a SplitMix64 finaliser over the day's number yyyymmdd, so that
/// neighbouring days give unrelated decks.
constexpr uint64_t DailySeed(const CalendarDay& d) {
    uint64_t z = 0x56454C5452414E45ull ^ static_cast<uint64_t>(d.year * 10000 + d.month * 100 + d.day);
    z += 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

/// "2026-12-24": the day as it appears in the shared text, in file names and as the key of the
/// day's leaderboard ("leaderBoardDaily/2026-12-24").
inline std::string DayKey(const CalendarDay& d) {
    char text[40];  // room for any int: the compiler can see nothing is cut off
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
    return text;
}

/// Reads exactly "YYYY-MM-DD" naming a real day; anything else is none.
inline std::optional<CalendarDay> ParseDayKey(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    auto number = [&](size_t from, size_t count) {
        int value = 0;
        for (size_t i = from; i < from + count; ++i) {
            if (text[i] < '0' || text[i] > '9') return -1;
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    CalendarDay d{number(0, 4), number(5, 2), number(8, 2)};
    if (!IsValidDay(d)) return std::nullopt;
    return d;
}

/// The calendar day (UTC) of a moment.
inline CalendarDay DayOf(std::time_t moment) {
    std::tm parts{};
    gmtime_r(&moment, &parts);
    return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday};
}

}  // namespace veltrane
